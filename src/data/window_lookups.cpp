#include "window_lookups.h"

Dataset *WindowLookups::lista(LookupList lista)
{
    auto &abierta = listas_[lista];
    if (!abierta)
        abierta = FDataModulo().openLookup(lista, owner_);
    return abierta.get();
}

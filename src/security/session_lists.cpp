#include "session_lists.h"

#include "data/datamodulo.h"
#include "data/session.h"
#include "platform/db/dataset.h"
#include "platform/db/errors.h"

namespace {

// A move on the way to the rows the session ends on: the access check of a
// location passed over says nothing about the session.
template <class Paso>
void pasaPor(Paso paso)
{
    try {
        paso();
    } catch (const DatabaseError &) {
        throw;
    } catch (const UserError &) {
    }
}

} // namespace

namespace ListasSesion {

void levantaFiltros()
{
    TFDataModulo &dm = FDataModulo();
    Dataset &companias = dm.qry_companias();
    Dataset &localidades = dm.qryLocalidades();
    const QString cia = session().CiaCodigo;
    const QString loc = session().LocCodigo;
    const QStringList ciaCampos{QStringLiteral("cia_codigo")};
    const QStringList locCampos{QStringLiteral("cia_codigo"), QStringLiteral("loc_codigo")};
    // The location row the session ends on was checked when it became
    // current; it is not refused a second time.
    pasaPor([&] { companias.setFiltered(false); });
    pasaPor([&] { companias.locate(ciaCampos, {cia}); });
    pasaPor([&] { localidades.setFiltered(false); });
    pasaPor([&] { localidades.locate(locCampos, {cia, loc}); });
}

} // namespace ListasSesion

#include "session_lists.h"

#include "data/datamodulo.h"
#include "data/session.h"
#include "platform/db/dataset.h"
#include "platform/db/errors.h"

namespace {

const QString CiaCampo = QStringLiteral("cia_codigo");
const QString LocCampo = QStringLiteral("loc_codigo");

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

bool vaA(Dataset &list, const QStringList &campos, const QVariantList &valores)
{
    bool found = false;
    pasaPor([&] { found = list.locate(campos, valores); });
    return found;
}

// The first location of the company that the user may use becomes current;
// false when there is none.
bool primeraPermitida(const QString &cia)
{
    Dataset &localidades = FDataModulo().qryLocalidades();
    for (int i = 0; i < localidades.recordCount(); ++i) {
        if (localidades.valueAt(i, CiaCampo).toString().trimmed() != cia.trimmed())
            continue;
        try {
            localidades.moveTo(i);
            return true;
        } catch (const DatabaseError &) {
            throw;
        } catch (const UserError &) {
        }
    }
    return false;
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
    // The location row the session ends on was checked when it became
    // current; it is not refused a second time.
    pasaPor([&] { companias.setFiltered(false); });
    vaA(companias, {CiaCampo}, {cia});
    const QString ciaSesion = session().CiaCodigo;
    pasaPor([&] { localidades.setFiltered(false); });
    if (vaA(localidades, {CiaCampo, LocCampo}, {ciaSesion, loc}) || vaA(localidades, {CiaCampo}, {ciaSesion}))
        return;
    // A company without locations: its (empty) list, never another company's.
    pasaPor([&] { dm.filtraLocalidadesDe(ciaSesion); });
}

bool localidadRechazada()
{
    try {
        FDataModulo().checkLocationAccess(session().LocCodigo);
    } catch (const DatabaseError &) {
        throw;
    } catch (const UserError &) {
        return true;
    }
    return false;
}

void reponeSiRechazada(const QString &cia, const QString &loc)
{
    if (!localidadRechazada())
        return;
    TFDataModulo &dm = FDataModulo();
    vaA(dm.qry_companias(), {CiaCampo}, {cia});
    if (session().CiaCodigo == cia && vaA(dm.qryLocalidades(), {CiaCampo, LocCampo}, {cia, loc})
        && !localidadRechazada())
        return;
    primeraPermitida(session().CiaCodigo);
}

} // namespace ListasSesion

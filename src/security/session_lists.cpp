#include "session_lists.h"

#include "data/datamodulo.h"
#include "data/session.h"
#include "platform/db/dataset.h"
#include "platform/db/errors.h"

namespace {

const QString CompanyColumn = QStringLiteral("cia_codigo");
const QString LocationColumn = QStringLiteral("loc_codigo");

// A move on the way to the rows the session ends on: the access check of a
// location passed over says nothing about the session.
template <class Paso>
void passingOver(Paso paso)
{
    try {
        paso();
    } catch (const DatabaseError &) {
        throw;
    } catch (const UserError &) {
    }
}

// Whether the list now stands on the row with those values: a refused
// location is still the current row.
bool standsOn(Dataset &list, const QStringList &campos, const QVariantList &valores)
{
    passingOver([&] { list.locate(campos, valores); });
    if (list.currentIndex() < 0)
        return false;
    for (int i = 0; i < campos.size(); ++i)
        if (list.text(campos[i]).trimmed() != valores[i].toString().trimmed())
            return false;
    return true;
}

// The first location of the company that the user may use becomes current;
// false when there is none.
bool firstAllowed(const QString &cia)
{
    TFDataModulo &dm = FDataModulo();
    Dataset &localidades = dm.qryLocalidades();
    for (int i = 0; i < localidades.recordCount(); ++i) {
        if (localidades.valueAt(i, CompanyColumn).toString().trimmed() != cia.trimmed())
            continue;
        try {
            // Checked before moving: a move onto the current row checks nothing.
            dm.checkLocationAccess(localidades.valueAt(i, LocationColumn).toString());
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
    passingOver([&] { companias.setFiltered(false); });
    standsOn(companias, {CompanyColumn}, {cia});
    const QString ciaSesion = session().CiaCodigo;
    passingOver([&] { localidades.setFiltered(false); });
    if (standsOn(localidades, {CompanyColumn, LocationColumn}, {ciaSesion, loc}))
        return;
    if (standsOn(localidades, {CompanyColumn}, {ciaSesion})) {
        // That first location may be one the user may not use.
        if (localidadRechazada())
            firstAllowed(ciaSesion);
        return;
    }
    // A company without locations: its (empty) list, never another company's.
    passingOver([&] { dm.filtraLocalidadesDe(ciaSesion); });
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
    standsOn(dm.qry_companias(), {CompanyColumn}, {cia});
    if (session().CiaCodigo == cia && standsOn(dm.qryLocalidades(), {CompanyColumn, LocationColumn}, {cia, loc})
        && !localidadRechazada())
        return;
    firstAllowed(session().CiaCodigo);
}

} // namespace ListasSesion

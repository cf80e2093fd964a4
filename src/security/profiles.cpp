#include "profiles.h"

#include "permissions.h"

#include "platform/db/dialect.h"
#include "platform/db/sqlrun.h"
#include "platform/db/errors.h"
#include "platform/db/rowwriter.h"
#include "platform/db/transaction.h"

#include <QSqlQuery>

#include <algorithm>

namespace {

QVariantList keyValues(const ClavePerfil &clave)
{
    return {clave.cia, clave.mod, clave.grp};
}

const QString ByKey = QStringLiteral(" WHERE CIA_CODIGO = ? AND MOD_CODIGO = ? AND GRP_CODIGO = ?");

const QString ChangedElsewhere =
    QStringLiteral("El perfil fue modificado o borrado por otro usuario. Por favor verifique.");

// The profile row, laid out as PerfilLeido::fila.
RowWriter profileWriter(const QSqlDatabase &db)
{
    return RowWriter(db, QStringLiteral("GRUPOS"),
                     {QStringLiteral("CIA_CODIGO"), QStringLiteral("MOD_CODIGO"), QStringLiteral("GRP_CODIGO")},
                     {QStringLiteral("CIA_CODIGO"), QStringLiteral("MOD_CODIGO"), QStringLiteral("GRP_CODIGO"),
                      QStringLiteral("GRP_DESCRIPCION"), QStringLiteral("GRP_ESTADO")});
}

QList<QVariant> rowOf(const Perfil &perfil)
{
    return {perfil.clave.cia, perfil.clave.mod, perfil.clave.grp, perfil.descripcion, perfil.estado};
}

// Locks the stored profile row to the end of the transaction, so that a
// write from another workstation waits for this one and then finds what it
// wrote, and answers whether the profile is still stored. Its options are
// refused when another workstation changed them since (the row itself is
// compared by the row writer); a profile deleted since is refused too
// unless `deletedIsFine` (a delete finds what it asked).
bool optionsAsRead(const QSqlDatabase &db, const PerfilLeido &leido, bool deletedIsFine)
{
    const ClavePerfil &clave = leido.perfil.clave;
    QSqlQuery fila = execBound(db, QStringLiteral("SELECT 1 FROM GRUPOS") + ByKey + Dialect(db).lockRows(),
                               keyValues(clave));
    const bool existe = fila.next();
    if (!existe && deletedIsFine)
        return false;
    if (!existe || opcionesPerfil(db, clave) != leido.opciones)
        throw UserError(ChangedElsewhere);
    return true;
}

} // namespace

QStringList opcionesPerfil(const QSqlDatabase &db, const ClavePerfil &clave)
{
    QSqlQuery q = execBound(db,
                            QStringLiteral("SELECT ACG_CODIGO, ACG_DESCRIPCION, ACG_OPCIONES FROM ACCESOS_GRUPO")
                                + ByKey,
                            keyValues(clave));
    QList<std::pair<QString, QString>> filas;
    while (q.next()) {
        const QString ruta = q.value(0).toString().trimmed();
        filas.append({ruta, ListaOpciones::entrada(ruta, q.value(1).toString(), q.value(2).toString().trimmed())});
    }
    // Ordered here rather than by the server, whose collation may not
    // compare the paths character by character.
    std::sort(filas.begin(), filas.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    QStringList opciones;
    for (const auto &fila : std::as_const(filas))
        opciones << fila.second;
    return opciones;
}

PerfilLeido guardaPerfil(const QSqlDatabase &db, const Perfil &perfil, const PerfilLeido *leido,
                         const QStringList &opciones)
{
    const ClavePerfil &clave = perfil.clave;
    if (clave.cia.trimmed().isEmpty() || clave.mod.trimmed().isEmpty() || clave.grp.trimmed().isEmpty())
        throw UserError(QStringLiteral("Debe especificar la compañía, el módulo y el grupo del perfil."));
    // Not every engine stores a NUL in a text: such a text is refused on all
    // of them, never stored changed.
    const auto sinNulo = [](const QString &texto, const QString &campo) {
        if (texto.contains(QChar(0)))
            throw UserError(QStringLiteral("%1 del perfil contiene un carácter nulo; bórrelo y vuelva a grabar.")
                                .arg(campo));
    };
    sinNulo(clave.cia + clave.mod + clave.grp, QStringLiteral("El código"));
    sinNulo(perfil.descripcion, QStringLiteral("La descripción"));
    for (const QString &entrada : opciones)
        sinNulo(entrada, QStringLiteral("Una opción del menú"));
    // The options go with the row: the old ones are found as they were read
    // and dropped before it is written, the new ones written after it.
    WriteSteps steps;
    steps.before = [&] {
        if (!leido)
            return;
        optionsAsRead(db, *leido, false);
        execBound(db, QStringLiteral("DELETE FROM ACCESOS_GRUPO") + ByKey, keyValues(leido->perfil.clave));
    };
    steps.after = [&] {
        if (leido && !(clave == leido->perfil.clave))
            execBound(db,
                      QStringLiteral("UPDATE USUARIOS_GRUPO SET CIA_CODIGO = ?, MOD_CODIGO = ?, GRP_CODIGO = ?")
                          + ByKey,
                      keyValues(clave) + keyValues(leido->perfil.clave));
        for (const QString &entrada : opciones)
            insertRow(db, QStringLiteral("ACCESOS_GRUPO"),
                      {{QStringLiteral("CIA_CODIGO"), clave.cia},
                       {QStringLiteral("MOD_CODIGO"), clave.mod},
                       {QStringLiteral("GRP_CODIGO"), clave.grp},
                       {QStringLiteral("ACG_CODIGO"), ListaOpciones::ruta(entrada)},
                       {QStringLiteral("ACG_DESCRIPCION"), ListaOpciones::titulo(entrada)},
                       {QStringLiteral("ACG_OPCIONES"), ListaOpciones::marca(entrada)}});
    };
    Transaction tx(db);
    PerfilLeido ahora{perfil, {}, rowOf(perfil)};
    try {
        profileWriter(db).write(ahora.fila, QList<bool>(5, true),
                                leido ? std::optional(leido->fila) : std::nullopt, steps);
    } catch (const RowChanged &) {
        throw UserError(ChangedElsewhere);
    }
    // Read back as the editor reads a profile it shows: the order and the
    // trimming of the stored options are the reader's.
    ahora.opciones = opcionesPerfil(db, clave);
    tx.commit();
    return ahora;
}

void borraPerfil(const QSqlDatabase &db, const PerfilLeido &leido)
{
    const ClavePerfil &clave = leido.perfil.clave;
    Transaction tx(db);
    if (!optionsAsRead(db, leido, true))
        return;
    execBound(db, QStringLiteral("DELETE FROM USUARIOS_GRUPO") + ByKey, keyValues(clave));
    execBound(db, QStringLiteral("DELETE FROM ACCESOS_GRUPO") + ByKey, keyValues(clave));
    try {
        profileWriter(db).remove(leido.fila);
    } catch (const RowChanged &) {
        throw UserError(ChangedElsewhere);
    }
    tx.commit();
}

QList<int> padresArbol(const QStringList &opciones)
{
    QList<int> padres;
    int profundidadAnterior = 0;
    for (int i = 0; i < opciones.size(); ++i) {
        const int profundidad = int(ListaOpciones::ruta(opciones.at(i)).count(u'.'));
        int padre = -1;
        if (profundidad > 0 && i > 0) {
            const int anterior = i - 1;
            if (profundidad > profundidadAnterior)
                padre = anterior;
            else if (profundidad == profundidadAnterior)
                padre = padres.at(anterior);
            else if (const int p = padres.at(anterior); p >= 0)
                padre = padres.at(p);
        }
        padres << padre;
        profundidadAnterior = profundidad;
    }
    return padres;
}

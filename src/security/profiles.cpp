#include "profiles.h"

#include "permissions.h"

#include "platform/db/dialect.h"
#include "platform/db/sqlrun.h"
#include "platform/db/errors.h"
#include "platform/db/transaction.h"

#include <QSqlQuery>

#include <algorithm>

namespace {

QVariantList valores(const ClavePerfil &clave)
{
    return {clave.cia, clave.mod, clave.grp};
}

const QString PorClave = QStringLiteral(" WHERE CIA_CODIGO = ? AND MOD_CODIGO = ? AND GRP_CODIGO = ?");

// Locks the stored profile row to the end of the transaction, so that a
// write from another workstation waits for this one and then finds what it
// wrote, and answers whether the profile is still stored as `leido` holds
// it. Refused when another workstation changed it since; a profile deleted
// since is refused too unless `borradoVale` (a delete finds what it asked).
bool sigueComoLeido(const QSqlDatabase &db, const PerfilLeido &leido, bool borradoVale)
{
    const ClavePerfil &clave = leido.perfil.clave;
    QSqlQuery fila = execBound(db,
                               QStringLiteral("SELECT GRP_DESCRIPCION, GRP_ESTADO FROM GRUPOS") + PorClave
                                   + Dialect(db).lockRows(),
                               valores(clave));
    const bool existe = fila.next();
    if (!existe && borradoVale)
        return false;
    if (!existe || fila.value(0).toString() != leido.perfil.descripcion
        || fila.value(1).toString() != leido.perfil.estado || opcionesPerfil(db, clave) != leido.opciones)
        throw UserError(QStringLiteral("El perfil fue modificado o borrado por otro usuario. Por favor verifique."));
    return true;
}

} // namespace

QStringList opcionesPerfil(const QSqlDatabase &db, const ClavePerfil &clave)
{
    QSqlQuery q = execBound(db,
                            QStringLiteral("SELECT ACG_CODIGO, ACG_DESCRIPCION, ACG_OPCIONES FROM ACCESOS_GRUPO")
                                + PorClave,
                            valores(clave));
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
    Transaction tx(db);
    if (leido) {
        const ClavePerfil &anterior = leido->perfil.clave;
        sigueComoLeido(db, *leido, false);
        execBound(db, QStringLiteral("DELETE FROM ACCESOS_GRUPO") + PorClave, valores(anterior));
        execBound(db,
                  QStringLiteral("UPDATE GRUPOS SET CIA_CODIGO = ?, MOD_CODIGO = ?, GRP_CODIGO = ?, GRP_DESCRIPCION = ?,"
                                 " GRP_ESTADO = ?")
                      + PorClave,
                  valores(clave) + QVariantList{perfil.descripcion, perfil.estado} + valores(anterior));
        if (!(clave == anterior))
            execBound(db,
                      QStringLiteral("UPDATE USUARIOS_GRUPO SET CIA_CODIGO = ?, MOD_CODIGO = ?, GRP_CODIGO = ?")
                          + PorClave,
                      valores(clave) + valores(anterior));
    } else {
        execBound(db,
                  QStringLiteral("INSERT INTO GRUPOS (CIA_CODIGO, MOD_CODIGO, GRP_CODIGO, GRP_DESCRIPCION, GRP_ESTADO)"
                                 " VALUES (?, ?, ?, ?, ?)"),
                  valores(clave) + QVariantList{perfil.descripcion, perfil.estado});
    }
    for (const QString &entrada : opciones)
        execBound(db,
                  QStringLiteral("INSERT INTO ACCESOS_GRUPO (CIA_CODIGO, MOD_CODIGO, GRP_CODIGO, ACG_CODIGO,"
                                 " ACG_DESCRIPCION, ACG_OPCIONES) VALUES (?, ?, ?, ?, ?, ?)"),
                  valores(clave)
                      + QVariantList{ListaOpciones::ruta(entrada), ListaOpciones::titulo(entrada),
                                     ListaOpciones::marca(entrada)});
    // Read back as the editor reads a profile it shows: the order and the
    // trimming of the stored options are the reader's.
    PerfilLeido ahora{perfil, opcionesPerfil(db, clave)};
    tx.commit();
    return ahora;
}

void borraPerfil(const QSqlDatabase &db, const PerfilLeido &leido)
{
    const ClavePerfil &clave = leido.perfil.clave;
    Transaction tx(db);
    if (!sigueComoLeido(db, leido, true))
        return;
    execBound(db, QStringLiteral("DELETE FROM USUARIOS_GRUPO") + PorClave, valores(clave));
    execBound(db, QStringLiteral("DELETE FROM ACCESOS_GRUPO") + PorClave, valores(clave));
    execBound(db, QStringLiteral("DELETE FROM GRUPOS") + PorClave, valores(clave));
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

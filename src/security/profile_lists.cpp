/*
 * Builds the two datasets of the profiles editor, each owned by `owner`: the profiles of one
 * company and module from grupos, and the members of one profile from usuarios_grupo. Each dataset
 * is told the key columns it finds a row by.
 */
#include "profile_lists.h"

#include "platform/db/dataset.h"

namespace {

const QString Cia = QStringLiteral("cia_codigo");
const QString Mod = QStringLiteral("mod_codigo");
const QString Grp = QStringLiteral("grp_codigo");

} // namespace

Dataset *profileList(const QSqlDatabase &db, QObject *owner)
{
    auto *profiles = new Dataset(db,
                                 QStringLiteral("select * from grupos where cia_codigo = :cia_codigo"
                                                " and mod_codigo = :mod_codigo order by grp_codigo"),
                                 owner);
    // Keyed by company, module and code, so the current profile is found again after a refresh.
    profiles->setUpdateTable(QString(), {Cia, Mod, Grp});
    return profiles;
}

Dataset *profileMembers(const QSqlDatabase &db, QObject *owner)
{
    auto *members = new Dataset(db,
                                QStringLiteral("select * from usuarios_grupo where cia_codigo = :cia_codigo"
                                               " and mod_codigo = :mod_codigo and grp_codigo = :grp_codigo"
                                               " order by usr_codigo"),
                                owner);
    // All four codes make the key, so one user is one row of one profile.
    members->setUpdateTable(QStringLiteral("usuarios_grupo"), {Cia, Mod, Grp, QStringLiteral("usr_codigo")});
    return members;
}

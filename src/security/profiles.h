#pragma once

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariant>

// Permission profiles (GRUPOS), their members (USUARIOS_GRUPO) and their
// option rows (ACCESOS_GRUPO), as the profiles editor reads and writes them.
// Option lists are in the option-list format (ListaOpciones).

struct ClavePerfil
{
    QString cia;
    QString mod;
    QString grp;
    bool operator==(const ClavePerfil &) const = default;
};

struct Perfil
{
    ClavePerfil clave;
    QString descripcion;
    QString estado;
};

// The stored options of a profile, in the text order of their paths (so
// "0.10" comes before "0.2").
QStringList opcionesPerfil(const QSqlDatabase &db, const ClavePerfil &clave);

// A stored profile as the editor last showed or saved it: its row and its
// options as `opcionesPerfil` read them. What a save checks is still stored.
struct PerfilLeido
{
    Perfil perfil;
    QStringList opciones;
    // The GRUPOS row as read, value by value (a null as a null): CIA_CODIGO,
    // MOD_CODIGO, GRP_CODIGO, GRP_DESCRIPCION, GRP_ESTADO.
    QList<QVariant> fila;
};

// Saves a profile and its options in one transaction: a failure anywhere
// leaves the stored rows as they were. With `leido` the profile stored under
// its key is rewritten (its members follow a changed key) and its option rows
// replaced, provided its description, its state and its options are still
// those read (the row through the row writer, the options as a list): a
// profile another workstation changed or deleted since is refused, nothing
// written. Without `leido` the profile is new. One option
// row per entry of `opciones`, captions stored exactly as they are. Answers
// the profile as now stored, the `leido` of its next save.
PerfilLeido guardaPerfil(const QSqlDatabase &db, const Perfil &perfil, const PerfilLeido *leido,
                         const QStringList &opciones);

// Deletes a profile with its members and its options, in one transaction,
// provided it is still stored as read: one another workstation changed since
// is refused, nothing deleted; one already deleted is left as it is.
void borraPerfil(const QSqlDatabase &db, const PerfilLeido &leido);

// The tree of an option list: for each entry, the index of the entry it
// hangs from, -1 for a top-level node. The depth of an entry is the number
// of "." in its path; a deeper entry hangs from the one before, one as deep
// is its sibling, a shallower one goes one level up from the one before.
QList<int> padresArbol(const QStringList &opciones);

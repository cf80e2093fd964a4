#pragma once

#include <QSqlDatabase>

class Dataset;
class QObject;

// The two lists of the profiles editor, each a dataset belonging to `owner`.

// The profiles of a company and module (parameters :cia_codigo and
// :mod_codigo), in code order and found again by their key after a refresh.
// Nothing is written through it: a profile is saved with its options, in
// one transaction, by guardaPerfil and deleted by borraPerfil.
Dataset *profileList(const QSqlDatabase &db, QObject *owner);

// The member users of one profile (parameters :cia_codigo, :mod_codigo and
// :grp_codigo), each written to usuarios_grupo by its key.
Dataset *profileMembers(const QSqlDatabase &db, QObject *owner);

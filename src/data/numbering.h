#pragma once

#include "platform/db/errors.h"

#include <QSqlDatabase>
#include <QString>

// Document numbers per company, location and document type, from the suite's
// counter table secuencia_documentos_loc (tdo_secuencia holds the last number
// taken). The session company and location are used.
//
// Taking a number reads and advances the counter in one statement, so two
// workstations can never get the same number. No transaction is opened here:
// inside the caller's Transaction the step is part of it and is undone with
// it; outside one it commits by itself.
//
// The document type is used exactly as given (not trimmed). A blank type
// throws UserError("Tipo de documento no valido.") before touching the
// database; a type without a counter row throws SequenceNotFound.

class SequenceNotFound : public UserError
{
public:
    SequenceNotFound() : UserError(QStringLiteral("Secuencia de documento no encontrada.")) {}
};

// The next number, taken.
int TomaSecuencia(const QString &TipoDocumento);
int TomaSecuencia(const QSqlDatabase &db, const QString &TipoDocumento);
// The same for a document of another location than the session's (a phase
// listed from another location is billed under its own location).
int TomaSecuencia(const QSqlDatabase &db, const QString &Compania, const QString &Localidad,
                  const QString &TipoDocumento);

// The same for the text of a document-type edit; the window puts the focus
// back on its edit when this throws SequenceNotFound.
int TomaSecuenciaDocumento(const QString &TipoDocumento);

// The number the next document would get, without taking it.
int ConsultaSecuencia(const QString &TipoDocumento);
int ConsultaSecuencia(const QSqlDatabase &db, const QString &TipoDocumento);

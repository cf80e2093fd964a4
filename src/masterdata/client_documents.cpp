/*
 * Stores, lists, writes back to disk and deletes the files kept for a client in template_cliente.
 * A document is keyed by company, client and a per-client id chosen by insertWithNextKey.
 * nombre_documento keeps the path the file was read from. A download checks it again, so a row
 * whose id now holds another file is refused. Downloads go into one folder, and each lands in a
 * new subfolder that stays on disk after the call.
 */
#include "client_documents.h"

#include "data/next_key.h"
#include "platform/db/errors.h"
#include "platform/db/rowwriter.h"
#include "platform/db/sqlrun.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QStandardPaths>
#include <QTemporaryDir>

std::unique_ptr<Dataset> qrytemplate_cliente(const QSqlDatabase &db, const QString &cia, const QString &clt,
                                             QObject *parent)
{
    // The list reads the keys and the name only, not the document content.
    auto lista = std::make_unique<Dataset>(
        db,
        QStringLiteral("select cia_codigo, clt_codigo, id, nombre_documento from template_cliente"
                       " where cia_codigo = :cia_codigo and clt_codigo = :clt_codigo order by id"),
        parent);
    lista->setParam(QStringLiteral("cia_codigo"), cia);
    lista->setParam(QStringLiteral("clt_codigo"), clt);
    lista->open();
    return lista;
}

int GuardaDocumentoCliente(const QSqlDatabase &db, const QString &cia, const QString &clt, const QString &archivo,
                           qint64 maximo)
{
    QFile file(archivo);
    if (!file.open(QIODevice::ReadOnly))
        throw UserError(QStringLiteral("No se pudo leer el archivo %1: %2").arg(archivo, file.errorString()));
    // The size is checked against maximo bytes before anything is read. The message shows maximo
    // in whole MB: 5242880 gives 5.
    if (file.size() > maximo)
        throw UserError(QStringLiteral("El documento es demasiado grande: el máximo es de %1 MB.")
                            .arg(QLocale(QLocale::English).toString(maximo / (1024 * 1024))));
    const QByteArray contenido = file.readAll();
    // A short read is reported as a read failure.
    if (contenido.size() != file.size())
        throw UserError(QStringLiteral("No se pudo leer el archivo %1: %2").arg(archivo, file.errorString()));

    // The insert runs inside insertWithNextKey with the id it chose for this company and client.
    // The full path given is stored as the name.
    return insertWithNextKey(
        db, NextKey{QStringLiteral("template_cliente"), {QStringLiteral("cia_codigo"), QStringLiteral("clt_codigo")},
                    {cia, clt}, QStringLiteral("id")},
        [&](int id) {
            insertRow(db, QStringLiteral("template_cliente"),
                      {{QStringLiteral("cia_codigo"), cia},
                       {QStringLiteral("clt_codigo"), clt},
                       {QStringLiteral("id"), id},
                       {QStringLiteral("documento"), contenido},
                       {QStringLiteral("nombre_documento"), archivo}});
        });
}

// Example: "C:\docs\contrato.pdf" becomes "contrato.pdf". Either slash counts as a separator, a
// drive prefix left over is dropped and NULs are removed. An empty, "." or ".." result becomes
// "documento", so the name never points at the folder itself or its parent.
QString nombreBaseDocumento(const QString &nombreDocumento)
{
    QString nombre = nombreDocumento.trimmed();
    // lastIndexOf gives -1 when neither slash is present, so mid(0) keeps the whole name.
    const qsizetype corte = std::max(nombre.lastIndexOf(u'\\'), nombre.lastIndexOf(u'/'));
    nombre = nombre.mid(corte + 1);
    if (const qsizetype unidad = nombre.indexOf(u':'); unidad >= 0) // "C:contrato.pdf"
        nombre = nombre.mid(unidad + 1);
    nombre.remove(QChar(0));
    if (nombre.isEmpty() || nombre == u"." || nombre == u"..")
        return QStringLiteral("documento");
    return nombre;
}

QString carpetaDocumentosDescargados()
{
    // The runtime location is tried first, and the temp folder is used when the platform has none.
    // Owner-only permissions are set again on each call.
    QString base = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (base.isEmpty())
        base = QDir::tempPath();
    const QString carpeta = base + QStringLiteral("/control-operaciones-documentos");
    QDir().mkpath(carpeta);
    QFile::setPermissions(carpeta, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return carpeta;
}

QString DescargaDocumentoCliente(const QSqlDatabase &db, const QString &cia, const QString &clt, int id,
                                 const QString &nombre, const QString &carpeta)
{
    // A number freed by a delete is given to the next document stored: one
    // of another name under the shown number is another document, and the
    // shown one is gone.
    QSqlQuery q = execBound(db,
                            QStringLiteral("select documento, nombre_documento from template_cliente"
                                           " where cia_codigo = ? and clt_codigo = ? and id = ?"),
                            {cia, clt, id});
    // The stored name must equal the shown name character for character, or the row counts as
    // gone.
    if (!q.next() || q.value(1).toString() != nombre)
        throw RowChanged(RowChanged::Why::Gone, QStringLiteral("El documento ya no existe."));
    const QByteArray contenido = q.value(0).toByteArray();

    // A folder of its own for each document written back: two documents of the
    // same name never overwrite each other, nor a file the user is viewing.
    QTemporaryDir dir(carpeta + QStringLiteral("/XXXXXX"));
    if (!dir.isValid())
        throw UserError(QStringLiteral("No se pudo crear la carpeta temporal: %1").arg(dir.errorString()));
    // The folder is kept when the QTemporaryDir goes out of scope, so the file can still be opened
    // after return.
    dir.setAutoRemove(false);
    const QString ruta = dir.filePath(nombreBaseDocumento(q.value(1).toString()));
    QFile file(ruta);
    // NewOnly fails if the file already exists. Any failure removes the new folder before
    // throwing.
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly) || file.write(contenido) != contenido.size()
        || !file.flush()) {
        const QString error = file.errorString();
        file.close();
        dir.remove();
        throw UserError(QStringLiteral("No se pudo escribir el archivo %1: %2").arg(ruta, error));
    }
    return ruta;
}

void BorraDocumentoCliente(const QSqlDatabase &db, const QString &cia, const QString &clt, int id,
                           const QString &nombre)
{
    const QStringList claves{QStringLiteral("cia_codigo"), QStringLiteral("clt_codigo"), QStringLiteral("id")};
    RowWriter(db, QStringLiteral("template_cliente"), claves, claves + QStringList{QStringLiteral("nombre_documento")})
        .remove({cia, clt, id, nombre});
}

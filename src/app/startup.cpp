/*
 * Start-up and exit helpers for the main window: a Spanish long date, the session's process titles
 * and the user's resource read through execBound, the exit defaults file, and the minute-of-hour
 * distance the message hook uses to time its refresh.
 */
#include "startup.h"

#include "data/session.h"
#include "platform/db/errors.h"
#include "platform/db/sqlrun.h"
#include "platform/paths.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QSqlQuery>

QString longDateText(const QDate &date)
{
    static const char16_t *const Meses[12] = {u"enero",  u"febrero", u"marzo",      u"abril",
                                              u"mayo",   u"junio",   u"julio",      u"agosto",
                                              u"septiembre", u"octubre", u"noviembre", u"diciembre"};
    // An invalid date returns an empty string before month() could index outside Meses.
    if (!date.isValid())
        return {};
    return QStringLiteral("%1-%2-%3")
        .arg(date.day(), 2, 10, QLatin1Char('0'))
        .arg(QString::fromUtf16(Meses[date.month() - 1]))
        .arg(date.year(), 4, 10, QLatin1Char('0'));
}

namespace {

// descripcion_proceso of each status code of one status table.
void leeTitulos(const QSqlDatabase &db, const QString &table, const QString &codeColumn,
                const QString &ciaCodigo, const QList<QPair<int, QString *>> &titles)
{
    // Cleared first, so a code with no row in the table leaves its title empty; when several rows
    // carry one code, the last one read wins.
    for (const auto &title : titles)
        title.second->clear();
    QSqlQuery q = execBound(db,
                            QStringLiteral("select %1, descripcion_proceso from %2 where codigo_compania = ?")
                                .arg(codeColumn, table),
                            {ciaCodigo});
    while (q.next()) {
        const int code = q.value(0).toInt();
        for (const auto &title : titles)
            if (title.first == code)
                *title.second = q.value(1).toString();
    }
}

} // namespace

void readProcessTitles(const QSqlDatabase &db, const QString &ciaCodigo)
{
    Session &s = session();
    leeTitulos(db, QStringLiteral("status_servicio"), QStringLiteral("codigo_status_servicio"), ciaCodigo,
               {{1, &s.TituloAutorizacionServicio},
                {2, &s.TituloCierreServicio},
                {3, &s.TituloCancelacionServicio},
                {4, &s.TituloAnulacionServicio}});
    leeTitulos(db, QStringLiteral("status_projecto"), QStringLiteral("codigo_status_projecto"), ciaCodigo,
               {{1, &s.TituloPlanificacionProjecto},
                {2, &s.TituloAutorizacionProjecto},
                {3, &s.TituloDetencionProjecto},
                {4, &s.TituloCancelacionProjecto},
                {5, &s.TituloAnulacionProjecto},
                {6, &s.TituloCierreProjecto}});
}

int userResource(const QSqlDatabase &db, const QString &ciaCodigo, const QString &usrCodigo)
{
    QSqlQuery q = execBound(db,
                            QStringLiteral("select codigo_recurso from recurso"
                                           " where codigo_compania = ? and codigo_usuario = ?"
                                           " order by codigo_recurso"),
                            {ciaCodigo, usrCodigo});
    // Ordered by codigo_recurso, so a user linked to several resources gets the lowest code; 0
    // when no row matches.
    return q.next() ? q.value(0).toInt() : 0;
}

void writeExitDefaults()
{
    const QString first = Paths::firstFolder() + QStringLiteral("default.txt");
    // The first folder's file wins whenever it exists; otherwise the second folder's path is used
    // even if nothing exists there yet.
    const QString path = QFileInfo::exists(first) ? first : Paths::secondFolder() + QStringLiteral("default.txt");
    // A fresh installation has no second folder; without it the program
    // could never be left.
    QDir().mkpath(QFileInfo(path).path());
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // write leaves the previous defaults in place.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write("0\r\n") < 0 || !file.commit())
        throw UserError(QStringLiteral("No se puede crear el archivo \"%1\". %2").arg(path, file.errorString()));
}

int minutesSince(int desde, int ahora)
{
    // The +60 and second %60 undo C++'s negative remainder: from 58 to 1 gives (-57 % 60 + 60) %
    // 60 = 3; equal minutes give 0.
    return ((ahora - desde) % 60 + 60) % 60;
}

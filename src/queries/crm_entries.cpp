/*
 * Builds the dataset through which the CRM window reads and writes notes, and composes the
 * statement that fills it. The dataset's handlers share one value, given, holding the number the
 * last post assigned to a new note. The first post handler refuses a note without type or state.
 * The second assigns the next number of the note's type when it has none. The before-write handler
 * takes the next number again if the note still carries the one the post gave. The third post
 * handler refreshes the two descriptions from the codes saved.
 */
#include "crm_entries.h"

#include "data/lookups.h"
#include "data/next_key.h"
#include "platform/db/dataset.h"
#include "platform/db/errors.h"

#include <memory>

std::unique_ptr<Dataset> crmNotes(const QSqlDatabase &db, const QString &cia)
{
    auto notes = std::make_unique<Dataset>();
    notes->setDatabase(db);
    // The key columns come first, then the columns written; the joined descriptions are not
    // listed, so they are never written.
    notes->setUpdateTable(QStringLiteral("crm"),
                          {QStringLiteral("codigo_compania"), QStringLiteral("codigo_tipo_crm"), QStringLiteral("numero")},
                          {QStringLiteral("codigo_compania"), QStringLiteral("codigo_tipo_crm"), QStringLiteral("numero"),
                           QStringLiteral("codigo_cliente"), QStringLiteral("codigo_proyecto"),
                           QStringLiteral("codigo_status_crm"), QStringLiteral("fecha_inicio_estimada"),
                           QStringLiteral("fecha_fin_estimada"), QStringLiteral("descripcion"),
                           QStringLiteral("comentario"), QStringLiteral("contacto_responsable")});
    // A new note left without a number takes its type's next one when it is
    // posted, and again as stored when it is written: where another
    // workstation took that number meanwhile, the next one. A number the
    // clerk typed is kept.
    auto given = std::make_shared<QVariant>(); // the number a post gave, while it may be taken again
    notes->onNewRecord([cia, given](Dataset &d) {
        d.setValue(QStringLiteral("codigo_compania"), cia);
        *given = QVariant();
    });
    // Asks nextKeyNumber for the next numero among crm rows with this note's company and type.
    const auto nextNumber = [](Dataset &d) {
        return nextKeyNumber(d.database(), {QStringLiteral("crm"),
                                            {QStringLiteral("codigo_compania"), QStringLiteral("codigo_tipo_crm")},
                                            {d.value(QStringLiteral("codigo_compania")),
                                             d.value(QStringLiteral("codigo_tipo_crm"))},
                                            QStringLiteral("numero")});
    };
    const auto givenByThePost = [given](const Dataset &d) {
        // If the post gave 7 and the note still holds 7, this is true; if the clerk changed it to
        // 9, it is false and 9 is kept.
        return !given->isNull() && d.value(QStringLiteral("numero")).toLongLong() == given->toLongLong();
    };
    // A note is filed by its type and followed by its status: the clerk
    // gives both before it is stored.
    notes->onBeforePost([](Dataset &d) {
        if (d.isNull(QStringLiteral("codigo_tipo_crm")))
            throw UserError(QStringLiteral("Debe especificar el tipo de CRM."));
        if (d.isNull(QStringLiteral("codigo_status_crm")))
            throw UserError(QStringLiteral("Debe especificar el Status CRM."));
    });
    notes->onBeforePost([=](Dataset &d) {
        // Stored notes being edited, and a re-post whose number is still the given one, keep their
        // number untouched.
        if (d.state() != Dataset::State::Insert || givenByThePost(d))
            return;
        *given = QVariant();
        if (!d.isNull(QStringLiteral("numero")))
            return;
        *given = nextNumber(d);
        d.setValue(QStringLiteral("numero"), *given);
    });
    notes->onBeforeWrite([=](Dataset &d) {
        // Read again just before the write because another workstation may have stored the number
        // given at post time.
        if (d.state() == Dataset::State::Insert && givenByThePost(d))
            d.setValue(QStringLiteral("numero"), nextNumber(d));
    });
    notes->retryDuplicateInserts(5);
    notes->onBeforePost([](Dataset &d) {
        // Descriptions are looked up in the note's own company, so the text shown matches the
        // codes just saved.
        const QString company = d.text(QStringLiteral("codigo_compania"));
        const auto describe = [&](CodeKind kind, const char *code, const char *shown) {
            d.setValue(QLatin1String(shown), descriptionOf(d.database(), company, kind, {d.text(QLatin1String(code))}));
        };
        describe(CodeKind::TipoCrm, "codigo_tipo_crm", "descripcion_tipo_crm");
        describe(CodeKind::StatusCrm, "codigo_status_crm", "descripcion_status_crm");
    });
    return notes;
}

QueryBuilder composeCrmSearch(const QString &cliente, const QString &proyecto, const QDate &desde, const QDate &hasta,
                              const Dialect &dialect, const QString &company)
{
    QueryBuilder q(dialect);
    q.line(QStringLiteral("select crm.*,"))
        .line(QStringLiteral("       tcr.descripcion descripcion_tipo_crm,"))
        .line(QStringLiteral("       scr.descripcion descripcion_status_crm"))
        .line(QStringLiteral("  from crm crm"))
        .line(QStringLiteral("  left join tipo_crm tcr on tcr.codigo_compania = crm.codigo_compania"))
        .line(QStringLiteral("                        and tcr.codigo          = crm.codigo_tipo_crm"))
        .line(QStringLiteral("  left join status_crm scr on scr.codigo_compania = crm.codigo_compania"))
        .line(QStringLiteral("                          and scr.codigo          = crm.codigo_status_crm"))
        .bound(QStringLiteral(" where crm.codigo_compania = ?"), {company});
    // A blank client or project code adds no condition, so notes of any client or project are
    // listed.
    q.equalsText(QStringLiteral("crm.codigo_cliente"), cliente);
    q.equalsNumber(QStringLiteral("crm.codigo_proyecto"), proyecto, QStringLiteral("Proyecto"));
    // Both dates bound the estimated start; the end date box filters on the start date too, not on
    // fecha_fin_estimada.
    if (desde.isValid())
        q.from(QStringLiteral("crm.fecha_inicio_estimada"), desde);
    if (hasta.isValid())
        q.to(QStringLiteral("crm.fecha_inicio_estimada"), hasta);
    // Notes sharing a start date are listed by type, then number.
    q.line(QStringLiteral(" order by crm.fecha_inicio_estimada,crm.codigo_tipo_crm,crm.numero"));
    return q;
}

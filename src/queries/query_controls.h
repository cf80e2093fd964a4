#pragma once

#include "data/lookups.h"
#include "data/session.h"
#include "platform/messages.h"
#include "platform/widgets/controls.h"
#include "platform/widgets/date_typing.h"
#include "platform/widgets/gridutil.h"
#include "platform/widgets/guard.h"
#include "platform/widgets/leavenotice.h"
#include "platform/widgets/mdiform.h"

#include <QLineEdit>
#include <QPlainTextEdit>

#include <functional>

// What the query windows do alike with their controls.

// Opens a working window by its class name, as the drill-down buttons do;
// when this program has no such window it says so instead.
inline QWidget *abreVentana(const QString &className)
{
    QWidget *window = AbreForma(className);
    if (!window)
        showInformation(QStringLiteral("La ventana %1 no está disponible en este sistema.").arg(className));
    return window;
}

using DescriptionLookup = std::function<QString(const QString &code)>;

// The description of a code of a master table of the session company,
// silently empty when none matches.
inline DescriptionLookup masterDescription(const QString &table, const QString &codeColumn,
                                    const QString &companyColumn = QStringLiteral("codigo_compania"))
{
    return [=](const QString &code) {
        return BuscaDescripcion(table, companyColumn, codeColumn, QStringLiteral("descripcion"), session().CiaCodigo,
                                code);
    };
}

// A location's name; a location that does not exist is refused.
inline QString locationName(const QString &code)
{
    return BuscaLocalidad(code);
}

// A client's first names, silently empty when none matches.
inline QString clientFirstNames(const QString &code)
{
    return BuscaDescripcion(QStringLiteral("clientes"), QStringLiteral("cia_codigo"), QStringLiteral("clt_codigo"),
                            QStringLiteral("clt_nombres"), session().CiaCodigo, code);
}

// A criteria box the lookup button serves (Tag 99). With a description box:
// leaving the box with another code empties the description and, when the
// code holds more than blanks, fills it with the lookup's answer.
inline void criteriaBox(QWidget *window, QLineEdit *code, QLineEdit *description = nullptr,
                        DescriptionLookup lookup = {})
{
    Controls::setTag(code, Controls::LookupTag);
    Controls::setLookupCapable(code);
    if (description && lookup)
        describeOnLeave(code, description, window, std::move(lookup));
}

// A date criterion: served by the lookup button, wide enough for a whole
// date, and one piece of text (acceptWholeDates).
inline void dateBox(QWidget *window, QLineEdit *box)
{
    criteriaBox(window, box);
    fitBoxTo(*box, QStringLiteral("00/00/0000"));
    acceptWholeDates(box);
}

// A code the window puts in a criteria box (the session's location, a
// hand-over): its description is shown at once, and leaving the box does
// not look it up again.
inline void putCode(QLineEdit *code, const QString &text, QLineEdit *description, const DescriptionLookup &lookup)
{
    code->setText(text);
    guarded([&] { describeNow(code, description, lookup); });
    LeaveNotice::settle(code);
}

// The five memos beside a service request list.
struct ServiceMemoBoxes
{
    QPlainTextEdit *cliente, *projecto, *fase, *recurso, *status;
};
template <class Memos>
inline void showServiceMemos(const ServiceMemoBoxes &boxes, const Memos &m)
{
    boxes.cliente->setPlainText(m.cliente);
    boxes.projecto->setPlainText(m.projecto);
    boxes.fase->setPlainText(m.fase);
    boxes.recurso->setPlainText(m.recurso);
    boxes.status->setPlainText(m.status);
}

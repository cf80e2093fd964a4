#pragma once

#include "data/lookups.h"
#include "data/session.h"
#include "platform/messages.h"
#include "platform/widgets/criteriabox.h"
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

// A location's name; a location that does not exist is refused.
inline QString locationName(const QString &code)
{
    return BuscaLocalidad(code);
}

// A client's first names, silently empty when none matches.
inline QString clientFirstNames(const QString &code)
{
    return descriptionOf(CodeKind::NombresCliente, {code});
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

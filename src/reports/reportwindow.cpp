/*
 * Base of the report windows. Subclass constructors call codeBox, dateBox, setButtons,
 * startLocation and fitToContents, then override btnImprimirClick to build a document and hand it
 * to preview. A code box that has both a description box and a lookup is kept in described_, and
 * the window filters its focus-out events to refill the description. The print and clear buttons
 * run through guarded. Windows of the Second family clear themselves each time they are activated.
 */
#include "reportwindow.h"

#include "data/lookups.h"
#include "data/session.h"
#include "platform/db/querybuilder.h"
#include "platform/widgets/controls.h"
#include "platform/widgets/gridutil.h"
#include "platform/widgets/guard.h"

#include <QAbstractButton>
#include <QEvent>
#include <QLineEdit>

ReportWindow::ReportWindow(Family family, report::OutputOptions options, QWidget *parent)
    : MdiForm(parent), family_(family), options_(std::move(options))
{
    setAttribute(Qt::WA_DeleteOnClose);
}

void ReportWindow::codeBox(QLineEdit *code, QLineEdit *description, Lookup lookup)
{
    Controls::setTag(code, Controls::LookupTag);
    Controls::setLookupCapable(code);
    if (description) {
        description->setReadOnly(true);
        description->setFocusPolicy(Qt::NoFocus);
        QPalette p = description->palette();
        p.setColor(QPalette::Base, p.color(QPalette::Button));
        description->setPalette(p);
    }
    // Only pairs with both a description box and a lookup are watched. A code box alone still gets
    // the lookup tag but never has a description refreshed.
    if (description && lookup) {
        described_.append({code, description, std::move(lookup)});
        code->installEventFilter(this);
    }
}

void ReportWindow::dateBox(QLineEdit *box)
{
    Controls::setTag(box, Controls::LookupTag);
    Controls::setLookupCapable(box);
}

void ReportWindow::setButtons(QAbstractButton *imprimir, QAbstractButton *limpiar)
{
    connect(imprimir, &QAbstractButton::clicked, this, [this] { this->imprimir(); });
    if (limpiar)
        connect(limpiar, &QAbstractButton::clicked, this, [this] { guarded([this] { btnLimpiarClick(); }); });
}

void ReportWindow::fitToContents()
{
    resize(size().expandedTo(minimumSizeHint()));
}

void ReportWindow::imprimir()
{
    guarded([this] { btnImprimirClick(); });
}

void ReportWindow::startLocation(QLineEdit *location)
{
    if (location->text().trimmed().isEmpty())
        location->setText(session().LocCodigo);
}

// Blanks the controls first and then lets defaults() refill them, so the defaults win over the
// cleared values.
void ReportWindow::btnLimpiarClick()
{
    LimpiaControles(*this);
    defaults();
}

void ReportWindow::preview(report::Document document)
{
    report::present(std::make_shared<report::ReportJob>(std::move(document), options_));
}

void ReportWindow::FormActivate()
{
    MdiForm::FormActivate();
    // Second-family windows reset their criteria on every activation, not only when they are
    // created.
    if (family_ == Family::Second)
        guarded([this] { btnLimpiarClick(); });
}

void ReportWindow::describe(const Described &box)
{
    box.description->clear();
    // A code of only blanks leaves the description empty instead of running a lookup.
    if (hasMoreThanBlanks(box.code->text()))
        box.description->setText(box.lookup(box.code->text()));
}

bool ReportWindow::eventFilter(QObject *watched, QEvent *event)
{
    // Only a focus loss that really leaves the control triggers a lookup. Each matching box is
    // described under guarded, like the buttons.
    if (event->type() == QEvent::FocusOut && Controls::leavesControl(event))
        for (const Described &box : described_)
            if (box.code == watched)
                guarded([&] { describe(box); });
    return MdiForm::eventFilter(watched, event);
}

ReportWindow::Lookup describeIn(const QString &table, const QString &companyColumn, const QString &codeColumn,
                                const QString &descriptionColumn)
{
    return [=](const QString &code) {
        return BuscaDescripcion(table, companyColumn, codeColumn, descriptionColumn, session().CiaCodigo, code);
    };
}

// Keeps file and archive output but turns off e-mail, outline and search. The caption is the only
// other value set.
report::OutputOptions fileAndArchiveOnly(const QString &caption)
{
    report::OutputOptions o;
    o.caption = caption;
    o.email = false;
    o.outline = false;
    o.search = false;
    return o;
}

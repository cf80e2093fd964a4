/*
 * Builds recurring-service criteria from the boxes and, after two confirmations, hands the due
 * templates to generateRecurringServices. A progress bar follows each template as it is written.
 * avanza receives each count done and repaints the bar at most every RepaintEveryMs.
 * btnLimpiarClick empties the controls and puts the frequency back on its first entry.
 */
#include "progeneracionserviciosrecurrentes.h"
#include "ui_progeneracionserviciosrecurrentes.h"

#include "recurring_generation.h"

#include "data/datamodulo.h"
#include "data/lookups.h"
#include "data/session.h"
#include "platform/clock.h"
#include "platform/db/errors.h"
#include "platform/messages.h"
#include "platform/widgets/criteriabox.h"
#include "platform/widgets/date_typing.h"
#include "platform/widgets/gridutil.h"
#include "platform/widgets/guard.h"
#include "platform/widgets/leavenotice.h"
#include "platform/widgets/required.h"
#include "security/uppercase.h"

#include <QCoreApplication>
#include <QElapsedTimer>

namespace {

// How often the bar is repainted while a run writes: often enough to move,
// seldom enough to cost the run nothing that shows.
constexpr qint64 RepaintEveryMs = 50;

// A single timer is shared by the whole process and started on first use. Only differences between
// its readings are used.
QElapsedTimer &reloj()
{
    static QElapsedTimer timer;
    if (!timer.isValid())
        timer.start();
    return timer;
}

} // namespace

TFproGeneracionServiciosRecurrentes::TFproGeneracionServiciosRecurrentes(QWidget *parent)
    : MdiForm(parent), ui_(std::make_unique<Ui::TFproGeneracionServiciosRecurrentes>())
{
    ui_->setupUi(this);
    setObjectName(QStringLiteral("FproGeneracionServiciosRecurrentes"));
    Ui::TFproGeneracionServiciosRecurrentes &u = *ui_;
    u.cbFrecuencia->addItems(frecuenciasGeneracion());
    // The frequency starts on its first entry, the same entry btnLimpiarClick restores.
    u.cbFrecuencia->setCurrentIndex(0);
    for (QLineEdit *box : {u.edittdo_codigo, u.edittcl_codigo, u.editclt_codigo})
        conMayusculas(box);
    for (QLineEdit *box : {u.editfecha_desde, u.editfecha_hasta})
        acceptWholeDates(box);

    criteriaBox(this, u.edittdo_codigo, u.editDocumento,
                describer(CodeKind::DocumentoSinAviso));
    criteriaBox(this, u.edittcl_codigo, u.edittipocliente, describer(CodeKind::TipoCliente));
    criteriaBox(this, u.editcgr_codigo, u.editgrupocliente,
                describer(CodeKind::GrupoCliente));
    criteriaBox(this, u.editclt_codigo, u.editcliente, describer(CodeKind::Cliente));
    connect(u.btnGenerar, &QPushButton::clicked, this, [this] { guarded([this] { btnGenerarClick(); }); });
    connect(u.btnLimpiar, &QPushButton::clicked, this, [this] { btnLimpiarClick(); });
}

TFproGeneracionServiciosRecurrentes::~TFproGeneracionServiciosRecurrentes() = default;

void TFproGeneracionServiciosRecurrentes::btnLimpiarClick()
{
    LimpiaControles(*this);
    ui_->cbFrecuencia->setCurrentIndex(0);
    LeaveNotice::settleAll(this);
}

void TFproGeneracionServiciosRecurrentes::avanza(int hechas)
{
    ui_->Gauge1->setValue(hechas);
    const qint64 ahora = reloj().elapsed();
    // Repaints when 50 ms have passed since the last repaint, or when the last template is done.
    // For example, with 200 templates, value 200 is painted even 10 ms after the previous repaint,
    // so the bar always ends full.
    if (ahora - pintado_ >= RepaintEveryMs || hechas == ui_->Gauge1->maximum()) {
        pintado_ = ahora;
        // This uses repaint rather than update because the run writes without returning to the
        // event loop, so a scheduled update would not appear while it runs.
        ui_->Gauge1->repaint();
    }
}

void TFproGeneracionServiciosRecurrentes::btnGenerarClick()
{
    Ui::TFproGeneracionServiciosRecurrentes &u = *ui_;
    requireFilled({{u.editfecha_desde, "Debe especificar una fecha de inicio."},
                      {u.editfecha_hasta, "Debe especificar una fecha final."},
                      {u.editdia, "Debe especificar un dia de generacion."}});
    // Either refusal cancels the run with one message, before any template is read.
    if (!askOkCancel(QStringLiteral("Desea Generar las Facturas Segun el Criterio Seleccionado ?"))
        || !askOkCancel(QStringLiteral("Está seguro(a) de Generar Estas Facturas ?"))) {
        showInformation(QStringLiteral("Proceso Cancelado."));
        return;
    }

    RecurringCriteria c;
    c.tipoDocumento = u.edittdo_codigo->text();
    c.frecuencia = u.cbFrecuencia->currentText();
    c.tipoCliente = u.edittcl_codigo->text();
    c.grupoCliente = u.editcgr_codigo->text();
    c.cliente = u.editclt_codigo->text();
    c.desde = u.editfecha_desde->text();
    c.hasta = u.editfecha_hasta->text();
    c.dia = u.editdia->text();
    const Session &s = session();
    const QSqlDatabase db = FDataModulo().puntoventa();
    const QList<DueTemplate> plantillas = selectDueTemplates(db, s.CiaCodigo, s.LocCodigo, c);
    if (plantillas.isEmpty()) {
        showInformation(QStringLiteral("No se encontraron registros."));
        return;
    }

    GenerationContext ctx;
    ctx.cia = s.CiaCodigo;
    ctx.loc = s.LocCodigo;
    ctx.usr = s.UsrCodigo;
    ctx.tipoBaseDatos = s.TipoBaseDatos;
    // Text that is not a number gives 0 through QString::toInt.
    ctx.dia = c.dia.trimmed().toInt();
    ctx.now = Clock::now();
    // The maximum is the template count, so avanza(n) shows n of them done.
    u.Gauge1->setMaximum(int(plantillas.size()));
    u.Gauge1->setValue(0);
    // The repaint clock is reset here, so the first repaint comes 50 ms into the run unless the
    // first template is also the last.
    pintado_ = reloj().elapsed();
    GenerationSummary resumen;
    QString error;
    try {
        // Only UserError is caught, and its message is kept until the bar has been emptied.
        resumen = generateRecurringServices(db, ctx, plantillas, [this](int n) { avanza(n); });
    } catch (const UserError &e) {
        error = e.message();
    }
    // A maximum of 1 with value 0 empties the bar, whether the run finished or failed.
    u.Gauge1->setMaximum(1);
    u.Gauge1->setValue(0);
    if (!error.isEmpty()) {
        showError(error);
        showError(QStringLiteral("Ha ocurrido un error inesperado y desconocido durante el proceso."));
        return;
    }
    showInformation(generationSummaryText(resumen));
}

#include "seleccionarcompania.h"

#include "dialogs.h"

#include "data/datamodulo.h"
#include "data/session.h"
#include "platform/widgets/controls.h"
#include "platform/db/errors.h"
#include "platform/messages.h"
#include "platform/widgets/datagrid.h"
#include "platform/widgets/guard.h"

#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace {

DataGrid *grid(QWidget *parent, const QString &name, Dataset &list, const QString &codigo,
               const QString &descripcion)
{
    auto *g = new DataGrid(parent);
    g->setObjectName(name);
    g->setDataset(&list, {GridColumn(codigo, QStringLiteral("Código"), 38, true),
                          GridColumn(descripcion, QStringLiteral("Descripción"), 256, true)});
    g->datasetModel()->setReadOnly(true);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    return g;
}

} // namespace

TFSeleccionarCompania::TFSeleccionarCompania(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("FSeleccionarCompania"));
    setWindowTitle(QStringLiteral("Seleccion Compania/Localidad"));
    setModal(true);

    TFDataModulo &dm = FDataModulo();
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    DBGrid1 = grid(PageControl1, QStringLiteral("DBGrid1"), dm.qry_companias(), QStringLiteral("cia_codigo"),
                   QStringLiteral("cia_descripcion"));
    DBGrid2 = grid(PageControl1, QStringLiteral("DBGrid2"), dm.qryLocalidades(), QStringLiteral("loc_codigo"),
                   QStringLiteral("loc_descripcion"));
    PageControl1->addTab(DBGrid1, QStringLiteral("Compania"));
    PageControl1->addTab(DBGrid2, QStringLiteral("Localidad"));
    DBGrid2->installEventFilter(this);

    const BotonesDialogo botones = botonesDialogo(this, QStringLiteral("btnAceptar"), QStringLiteral("btnCancelar"),
                                                  QStringLiteral("Cancelar"));
    btnAceptar = botones.aceptar;
    btnCancelar = botones.cancelar;
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(PageControl1);
    layout->addLayout(botones.fila);
    resize(360, 300);
    setFixedSize(sizeHint().expandedTo(size()));

    connect(btnAceptar, &QPushButton::clicked, this, [this] { guarded([this] { btnAceptarClick(); }); });
}

bool TFSeleccionarCompania::eventFilter(QObject *watched, QEvent *event)
{
    // Checked once the focus has moved, so that the message box does not
    // open in the middle of the change.
    if (watched == DBGrid2 && Controls::leavesControl(event))
        QTimer::singleShot(0, this, [this] {
            if (isVisible() && !DBGrid2->hasFocus())
                guarded([this] { DBGrid2Exit(); });
        });
    return QDialog::eventFilter(watched, event);
}

QString TFSeleccionarCompania::rechazoLocalidad() const
{
    try {
        FDataModulo().checkLocationAccess(session().LocCodigo);
    } catch (const DatabaseError &) {
        throw;
    } catch (const UserError &refusal) {
        return refusal.message();
    }
    return {};
}

void TFSeleccionarCompania::vuelveALocalidad()
{
    PageControl1->setCurrentWidget(DBGrid2);
    DBGrid2->setFocus();
}

bool TFSeleccionarCompania::DBGrid2Exit()
{
    const QString rechazo = rechazoLocalidad();
    if (rechazo.isEmpty())
        return true;
    vuelveALocalidad();
    showError(rechazo);
    return false;
}

void TFSeleccionarCompania::btnAceptarClick()
{
    if (DBGrid2Exit())
        accept();
}

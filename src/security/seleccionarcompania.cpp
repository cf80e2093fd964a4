#include "seleccionarcompania.h"

#include "dialogs.h"
#include "session_lists.h"

#include "data/datamodulo.h"
#include "data/session.h"
#include "platform/db/errors.h"
#include "platform/messages.h"
#include "platform/widgets/datagrid.h"
#include "platform/widgets/focustracker.h"
#include "platform/widgets/guard.h"

#include <QHeaderView>
#include <QKeyEvent>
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
    // The design's 38 pixels, or what the heading needs to show whole.
    const QString titulo = QStringLiteral("Código");
    const int anchoCodigo = qMax(38, g->horizontalHeader()->fontMetrics().horizontalAdvance(titulo) + 20);
    g->setDataset(&list, {GridColumn(codigo, titulo, anchoCodigo, true),
                          GridColumn(descripcion, QStringLiteral("Descripción"), 256, true)});
    g->datasetModel()->setReadOnly(true);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Enter goes on to the next field of the dialog, not to the next cell.
    g->setEnterAsTab(false);
    g->installEventFilter(parent);
    return g;
}

} // namespace

TFSeleccionarCompania::TFSeleccionarCompania(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("FSeleccionarCompania"));
    setWindowTitle(QStringLiteral("Seleccion Compania/Localidad"));
    setModal(true);
    initialCompany_ = session().CiaCodigo;
    initialLocation_ = session().LocCodigo;

    TFDataModulo &dm = FDataModulo();
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    DBGrid1 = grid(this, QStringLiteral("DBGrid1"), dm.qry_companias(), QStringLiteral("cia_codigo"),
                   QStringLiteral("cia_descripcion"));
    DBGrid2 = grid(this, QStringLiteral("DBGrid2"), dm.qryLocalidades(), QStringLiteral("loc_codigo"),
                   QStringLiteral("loc_descripcion"));
    PageControl1->addTab(DBGrid1, QStringLiteral("Compania"));
    PageControl1->addTab(DBGrid2, QStringLiteral("Localidad"));

    const BotonesDialogo botones = botonesDialogo(this, QStringLiteral("btnAceptar"), QStringLiteral("btnCancelar"),
                                                  QStringLiteral("Cancelar"));
    btnAceptar = botones.aceptar;
    btnCancelar = botones.cancelar;
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(PageControl1);
    layout->addLayout(botones.fila);
    centradoConTitulo(this);
    resize(360, 300);
    setFixedSize(sizeHint().expandedTo(size()));

    // Leaving the location list for another control of the dialog checks the
    // location, once the focus has moved (so that the message box does not
    // open in the middle of the change) and unless the dialog went away.
    connect(&FocusTracker::instance(), &FocusTracker::moved, this, [this](QWidget *from, QWidget *to) {
        if (!FocusTracker::inside(from, DBGrid2) || FocusTracker::inside(to, DBGrid2) || !isAncestorOf(to))
            return;
        QTimer::singleShot(0, this, [this] {
            if (isVisible() && !DBGrid2->hasFocus())
                guarded([this] { DBGrid2Exit(); });
        });
    });

    // The user starts in the company list, where Enter leads on to the locations.
    DBGrid1->setFocus();
    connect(btnAceptar, &QPushButton::clicked, this, [this] { guarded([this] { btnAceptarClick(); }); });
}

// The lists go after this, in QWidget's destructor, and the focus moves as
// they go: by then there is no dialog to check a location.
TFSeleccionarCompania::~TFSeleccionarCompania()
{
    disconnect(&FocusTracker::instance(), nullptr, this, nullptr);
}

bool TFSeleccionarCompania::eventFilter(QObject *watched, QEvent *event)
{
    if ((watched == DBGrid1 || watched == DBGrid2) && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            nextField(static_cast<QWidget *>(watched), key->modifiers().testFlag(Qt::ShiftModifier));
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Enter: from the companies to the locations, then OK; Shift+Enter back.
void TFSeleccionarCompania::nextField(QWidget *desde, bool atras)
{
    if (desde == DBGrid1 && !atras) {
        PageControl1->setCurrentWidget(DBGrid2);
        DBGrid2->setFocus(Qt::TabFocusReason);
    } else if (desde == DBGrid2 && atras) {
        PageControl1->setCurrentWidget(DBGrid1);
        DBGrid1->setFocus(Qt::BacktabFocusReason);
    } else if (desde == DBGrid2) {
        btnAceptar->click(); // the location chosen: Enter confirms, as the default button does
    }
}

// Cancel keeps the rows the user left current, unless the location is one
// the user may not use: then the session goes back to where it was.
void TFSeleccionarCompania::reject()
{
    guarded([this] { ListasSesion::reponeSiRechazada(initialCompany_, initialLocation_); });
    QDialog::reject();
}

QString TFSeleccionarCompania::locationRefusal() const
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

void TFSeleccionarCompania::backToLocation()
{
    PageControl1->setCurrentWidget(DBGrid2);
    DBGrid2->setFocus();
}

bool TFSeleccionarCompania::DBGrid2Exit()
{
    const QString rechazo = locationRefusal();
    if (rechazo.isEmpty())
        return true;
    backToLocation();
    showError(rechazo);
    return false;
}

void TFSeleccionarCompania::btnAceptarClick()
{
    if (DBGrid2Exit())
        accept();
}

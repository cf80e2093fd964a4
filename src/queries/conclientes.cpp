/*
 * Lists clients through qryBuscar_, re-querying whenever a radio item is clicked or the search box
 * is left. Every button and search runs through guarded. The buttons open other windows by class
 * name through abreVentana. Those working on the selected client first hand its code over in
 * session().ClienteTraspaso. The "Nuevo" buttons also set AbiertoDesdeForma.
 */
#include "conclientes.h"
#include "ui_conclientes.h"

#include "query_controls.h"

#include "data/datamodulo.h"
#include "data/session.h"
#include "platform/widgets/guard.h"
#include "platform/widgets/leavenotice.h"

#include <QTimer>

TFConClientes::TFConClientes(QWidget *parent) : MdiForm(parent), ui_(std::make_unique<Ui::TFConClientes>())
{
    ui_->setupUi(this);
    setObjectName(QStringLiteral("FConClientes"));
    Ui::TFConClientes &u = *ui_;

    qryBuscar_.setDatabase(FDataModulo().puntoventa());
    const auto col = [](const char *field, int width) {
        return GridColumn(QLatin1String(field), QLatin1String(field), width, true);
    };
    // Field and title are the same text, matching the aliases of composeClientSearch.
    u.DBAdvGrid1->setDataset(&qryBuscar_, {col("Codigo", 59), col("Nombre", 194), col("Apellido", 148),
                                           col("Direccion", 264), col("Telefono", 81), col("Tipo", 81),
                                           col("Status", 64), col("Grupo", 74), col("Fax", 64),
                                           col("Contacto", 64), col("Cedula", 64)});
    u.DBAdvGrid1->datasetModel()->setReadOnly(true);
    u.DBAdvGrid1->setEnterAsTab(false);
    u.DBAdvGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);

    // A radio click searches at once with the box's current text.
    for (QRadioButton *item : {u.rbCodigo, u.rbNombres, u.rbApellidos, u.rbCedula, u.rbTelefono})
        connect(item, &QRadioButton::clicked, this, [this] { guarded([this] { buscar(); }); });
    onLeave(u.editbuscar, this, [this] { guarded([this] { buscar(); }); });
    const auto button = [this](QPushButton *b, void (TFConClientes::*handler)()) {
        connect(b, &QPushButton::clicked, this, [this, handler] { guarded([this, handler] { (this->*handler)(); }); });
    };
    button(u.BitBtn1, &TFConClientes::BitBtn1Click);
    button(u.BitBtn2, &TFConClientes::BitBtn2Click);
    button(u.btnImprimir, &TFConClientes::btnImprimirClick);
    button(u.Button1, &TFConClientes::Button1Click);
    button(u.Button2, &TFConClientes::Button2Click);
    button(u.Button3, &TFConClientes::Button3Click);

    // The box starts empty, so the first search lists every client of the company.
    buscar();
    // The clerk starts typing the search at once: the focus goes to its box
    // once the window stands in the frame.
    QTimer::singleShot(0, u.editbuscar, [box = u.editbuscar] { box->setFocus(Qt::OtherFocusReason); });
}

TFConClientes::~TFConClientes() = default;

void TFConClientes::FormClose(QCloseEvent *)
{
    // The search context in the session is cleared with the window.
    session().ContextoBusqueda.clear();
    qryBuscar_.close();
}

ClientSearchBy TFConClientes::busqueda() const
{
    const Ui::TFConClientes &u = *ui_;
    if (u.rbCodigo->isChecked())
        return ClientSearchBy::Codigo;
    if (u.rbApellidos->isChecked())
        return ClientSearchBy::Apellidos;
    if (u.rbCedula->isChecked())
        return ClientSearchBy::Cedula;
    if (u.rbTelefono->isChecked())
        return ClientSearchBy::Telefono;
    return ClientSearchBy::Nombres;
}

void TFConClientes::buscar()
{
    const QSqlDatabase db = FDataModulo().puntoventa();
    // The query is closed before its SQL and values are replaced, then reopened.
    qryBuscar_.close();
    setQuery(qryBuscar_, composeClientSearch(busqueda(), ui_->editbuscar->text(), Dialect(db), session().CiaCodigo));
    qryBuscar_.open();
}

void TFConClientes::abre(const QString &className)
{
    abreVentana(className);
}

void TFConClientes::abreConCliente(const QString &className)
{
    // A closed or empty list hands nothing over and opens no window.
    if (!qryBuscar_.isActive() || qryBuscar_.isEmpty()) {
        showInformation(QStringLiteral("No hay ningún cliente seleccionado."));
        return;
    }
    // The code of the grid's current row is handed over.
    session().ClienteTraspaso = qryBuscar_.text(QStringLiteral("Codigo"));
    abre(className);
}

void TFConClientes::BitBtn1Click()
{
    abreConCliente(QStringLiteral("TFConsultaCRM"));
}

void TFConClientes::BitBtn2Click()
{
    abreConCliente(QStringLiteral("TFConMonitoreoProyectos"));
}

void TFConClientes::btnImprimirClick()
{
    abreConCliente(QStringLiteral("TFConServicios"));
}

void TFConClientes::Button1Click()
{
    // Checked here too, so an empty list leaves AbiertoDesdeForma unset.
    if (!qryBuscar_.isActive() || qryBuscar_.isEmpty()) {
        showInformation(QStringLiteral("No hay ningún cliente seleccionado."));
        return;
    }
    session().AbiertoDesdeForma = true;
    abreConCliente(QStringLiteral("TFdefprojectos"));
}

void TFConClientes::Button2Click()
{
    // No client is needed: the window opens whatever the list holds.
    session().AbiertoDesdeForma = true;
    abre(QStringLiteral("TFProSolicitudServicio"));
}

void TFConClientes::Button3Click()
{
    session().AbiertoDesdeForma = true;
    abre(QStringLiteral("TFdefClientes"));
}

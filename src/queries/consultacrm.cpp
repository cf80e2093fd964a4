#include "consultacrm.h"
#include "ui_consultacrm.h"

#include "crm_entries.h"
#include "query_controls.h"

#include "data/datamodulo.h"
#include "data/hours_text.h"
#include "platform/clock.h"
#include "platform/widgets/binder.h"
#include "platform/widgets/controls.h"
#include "platform/widgets/datasetmodel.h"
#include "platform/widgets/date_typing.h"
#include "platform/widgets/gridutil.h"
#include "platform/widgets/leavenotice.h"

#include <QCalendarWidget>

namespace {

QDate fechaDe(const QLineEdit *box)
{
    return box->text().trimmed().isEmpty() ? QDate() : dateFromText(box->text().trimmed());
}

// A visible list and the list of codes beside it, kept at the same place.
void pair(QWidget *owner, QComboBox *names, QComboBox *codes)
{
    QObject::connect(names, &QComboBox::currentIndexChanged, owner, [codes](int index) { codes->setCurrentIndex(index); });
    onLeave(names, owner, [names, codes] {
        if (names->currentText().trimmed().isEmpty())
            codes->setCurrentIndex(-1);
    });
}

// Both lists of a pair show the rows of one dataset through one model: the
// names its second column, the codes its first. Nothing is copied into them.
void showRows(QWidget *owner, Dataset &rows, QComboBox *names, QComboBox *codes)
{
    auto *model = new DatasetModel(&rows, owner);
    model->setReadOnly(true);
    names->setModel(model);
    names->setModelColumn(1);
    codes->setModel(model);
    codes->setModelColumn(0);
}

} // namespace

TFConsultaCRM::TFConsultaCRM(QWidget *parent) : MdiForm(parent), ui_(std::make_unique<Ui::TFConsultaCRM>())
{
    ui_->setupUi(this);
    setObjectName(QStringLiteral("FConsultaCRM"));
    Ui::TFConsultaCRM &u = *ui_;
    pair(this, u.cbCliente, u.cbcodigo_cliente);
    pair(this, u.cbProyecto, u.cbcodigo_proyecto);
    for (QComboBox *names : {u.cbCliente, u.cbProyecto})
        names->setInsertPolicy(QComboBox::NoInsert);
    for (Dataset *rows : {&clientes_, &proyectos_})
        rows->setDatabase(FDataModulo().puntoventa());
    showRows(this, clientes_, u.cbCliente, u.cbcodigo_cliente);
    showRows(this, proyectos_, u.cbProyecto, u.cbcodigo_proyecto);
    // A picker fills its box when the clerk changes its date or picks one in
    // its calendar (the one it holds too). Passing through it leaves the box
    // as it is: a date typed there, or no date, stays.
    const auto picker = [this](QDateEdit *date, QLineEdit *box) {
        fitBoxTo(*box, QStringLiteral("00/00/0000"));
        acceptWholeDates(box);
        acceptWholeDates(date);
        date->setDate(Clock::today());
        const auto fill = [date, box] { box->setText(dateText(date->date())); };
        connect(date, &QDateEdit::dateChanged, this, fill);
        connect(date->calendarWidget(), &QCalendarWidget::clicked, this, fill);
        connect(date->calendarWidget(), &QCalendarWidget::activated, this, fill);
    };
    picker(u.dtpfecha_inicio, u.editfechainicio);
    picker(u.dtpfechafin, u.editfechafin);
    connect(u.btnBuscar, &QPushButton::clicked, this, [this] { guarded([this] { btnBuscarClick(); }); });

    const QSqlDatabase db = FDataModulo().puntoventa();
    qryCRM_ = crmNotes(db, session().CiaCodigo);
    // A new note belongs to the client searched for.
    qryCRM_->onNewRecord([this](Dataset &d) {
        const QString cliente = ui_->cbcodigo_cliente->currentText();
        if (!cliente.trimmed().isEmpty())
            d.setValue(QStringLiteral("codigo_cliente"), cliente);
    });

    const auto col = [](const char *field, const char *title, int width, bool readOnly = false) {
        return GridColumn(QLatin1String(field), QString::fromUtf8(title), width, readOnly);
    };
    u.DBAdvGrid1->setDataset(qryCRM_.get(), {col("codigo_tipo_crm", "Tipo", 30),
                                        col("descripcion_tipo_crm", "Descripción Tipo CRM", 112, true),
                                        col("numero", "Número", 64),
                                        col("fecha_inicio_estimada", "Fecha Inicio Estimada", 109),
                                        col("fecha_fin_estimada", "Fecha Fin Estimada", 100),
                                        col("codigo_status_crm", "Status CRM", 63),
                                        col("descripcion_status_crm", "Descripción del Status CRM", 156, true)});
    u.DBAdvGrid1->setColumnAlignment(2, Qt::AlignRight | Qt::AlignVCenter);

    binder_ = new Binder(qryCRM_.get(), this);
    binder_->bind(u.DBEditContacto, QStringLiteral("contacto_responsable"));
    binder_->bind(u.DBEdit1, QStringLiteral("codigo_cliente"));
    binder_->bind(u.DBEditDescripcion, QStringLiteral("descripcion"));
    binder_->bind(u.DBMemoComentario, QStringLiteral("comentario"));
    Controls::setLookupCapable(u.DBEdit1);
    describeOnLeave(u.DBEdit1, u.editcliente, this, [](const QString &c) { return BuscaCliente(c); });

    setNavigatorDataset(qryCRM_.get());
    postWhenLeaving(u.DBAdvGrid1, qryCRM_.get());
}

TFConsultaCRM::~TFConsultaCRM() = default;

void TFConsultaCRM::FormActivate()
{
    MdiForm::FormActivate();
    if (!session().ClienteTraspaso.trimmed().isEmpty())
        clienteTraspasado_ = session().ClienteTraspaso;
    const bool traspasado = !session().ClienteTraspaso.trimmed().isEmpty();
    llenaListas(traspasado);
    if (traspasado) {
        ui_->cbcodigo_proyecto->setCurrentIndex(-1);
        btnBuscarClick();
    }
}

void TFConsultaCRM::FormClose(QCloseEvent *)
{
    qryCRM_->checkBrowseMode();
    qryCRM_->close();
}

// The client and project lists of the company; a handed-over client stays
// the only one listed until another is handed over.
void TFConsultaCRM::llenaListas(bool traspaso)
{
    Ui::TFConsultaCRM &u = *ui_;
    const QString cia = session().CiaCodigo;
    // The lists are read again; the client or project the clerk chose (or
    // blanked) stays chosen when it is still listed. Filled the first time,
    // each list shows its last row.
    struct Choice
    {
        bool made = false;
        QString code;
        QString name; // codes repeat across locations: the name tells them apart
    };
    const auto choiceIn = [](const QComboBox *names, const QComboBox *codes) {
        const bool chosen = codes->currentIndex() >= 0;
        return Choice{codes->count() > 0, chosen ? codes->currentText() : QString(),
                      chosen ? names->currentText() : QString()};
    };
    const auto fill = [](Dataset &rows, QComboBox *names, QComboBox *codes, const Choice &choice) {
        const QSignalBlocker a(names), b(codes);
        rows.open();
        int index = codes->count() - 1;
        if (choice.made && choice.code.isEmpty()) {
            index = -1;
        } else if (choice.made) {
            int kept = codes->findText(choice.code); // renamed meanwhile: the code
            for (int i = 0; i < codes->count(); ++i)
                if (codes->itemText(i) == choice.code && names->itemText(i) == choice.name) {
                    kept = i;
                    break;
                }
            if (kept >= 0)
                index = kept;
        }
        names->setCurrentIndex(index);
        codes->setCurrentIndex(index);
    };
    // A client handed over is the one shown, whatever was chosen before.
    const Choice cliente = traspaso ? Choice{} : choiceIn(u.cbCliente, u.cbcodigo_cliente);
    const Choice proyecto = choiceIn(u.cbProyecto, u.cbcodigo_proyecto);
    clientes_.close();
    clientes_.setSql(clienteTraspasado_.isEmpty()
                         ? QStringLiteral("select clt_codigo, clt_nombres from clientes where cia_codigo = :cia"
                                          " order by clt_nombres")
                         : QStringLiteral("select clt_codigo, clt_nombres from clientes where cia_codigo = :cia"
                                          " and clt_codigo = :cliente"));
    clientes_.setParam(QStringLiteral("cia"), cia);
    clientes_.setParam(QStringLiteral("cliente"), clienteTraspasado_);
    fill(clientes_, u.cbCliente, u.cbcodigo_cliente, cliente);
    proyectos_.close();
    proyectos_.setSql(QStringLiteral("select codigo_proyecto, descripcion from projecto"
                                     " where codigo_compania = :cia order by codigo_localidad, codigo_proyecto"));
    proyectos_.setParam(QStringLiteral("cia"), cia);
    fill(proyectos_, u.cbProyecto, u.cbcodigo_proyecto, proyecto);
    LeaveNotice::settle(u.cbCliente); // the lists as read: passing through them changes nothing
    LeaveNotice::settle(u.cbProyecto);
}

void TFConsultaCRM::btnBuscarClick()
{
    session().ClienteTraspaso.clear();
    Ui::TFConsultaCRM &u = *ui_;
    const QSqlDatabase db = FDataModulo().puntoventa();
    const QueryBuilder q = composeCrmSearch(u.cbcodigo_cliente->currentText(), u.cbcodigo_proyecto->currentText(),
                                            fechaDe(u.editfechainicio), fechaDe(u.editfechafin), Dialect(db),
                                            session().CiaCodigo);
    qryCRM_->checkBrowseMode();
    qryCRM_->close();
    setQuery(*qryCRM_, q);
    qryCRM_->open();
}

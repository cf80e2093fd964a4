#include "menuprincipal.h"

#include "menu.h"
#include "messagehook.h"
#include "startup.h"
#include "ventanas.h"

#include "data/datamodulo.h"
#include "data/session.h"
#include "platform/clock.h"
#include "platform/db/errors.h"
#include "platform/messages.h"
#include "platform/widgets/controls.h"
#include "platform/widgets/focustracker.h"
#include "platform/widgets/guard.h"
#include "platform/widgets/mdiform.h"
#include "platform/widgets/navigator.h"
#include "platform/widgets/pictures.h"
#include "security/user_startup.h"
#include "lookup/consultaestandar.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QShortcut>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>

namespace {

TFMenuPrincipal *mainWindow = nullptr;

const QString Titulo = QStringLiteral("Control de Operaciones");

// The Procesos items that show the process titles of the status tables.
struct ItemTitulo
{
    const char *item;
    QString Session::*titulo;
};
const ItemTitulo ItemsTitulo[] = {
    {"ProAutorizacionServicio", &Session::TituloAutorizacionServicio},
    {"proCierreServicio", &Session::TituloCierreServicio},
    {"proCancelacionServicio", &Session::TituloCancelacionServicio},
    {"ProAnulacionServicio", &Session::TituloAnulacionServicio},
    {"proplanificacionprojecto", &Session::TituloPlanificacionProjecto},
    {"proAutorizacionProjecto", &Session::TituloAutorizacionProjecto},
    {"proDetencionProjecto", &Session::TituloDetencionProjecto},
    {"proCancelacionProjecto", &Session::TituloCancelacionProjecto},
    {"proAnulacionProjecto", &Session::TituloAnulacionProjecto},
    {"proCierreProjecto", &Session::TituloCierreProjecto},
};

QToolButton *topButton(QToolBar *bar, const QString &name, const QString &hint, const QString &picture)
{
    auto *button = new QToolButton(bar);
    button->setObjectName(name);
    button->setToolTip(hint);
    button->setIcon(pictureIcon(picture));
    button->setFocusPolicy(Qt::NoFocus);
    button->setAutoRaise(true);
    bar->addWidget(button);
    return button;
}

} // namespace

TFMenuPrincipal *FMenuPrincipal()
{
    return mainWindow;
}

TFMenuPrincipal::TFMenuPrincipal(QWidget *parent) : QMainWindow(parent)
{
    mainWindow = this;
    setObjectName(QStringLiteral("FMenuPrincipal"));
    setWindowTitle(Titulo);

    mdiArea_ = new QMdiArea(this);
    mdiArea_->setBackground(QColor(0, 128, 128));
    setCentralWidget(mdiArea_);
    Forms::setFrame(this, mdiArea_);

    menuBar()->setObjectName(QStringLiteral("MainMenu1"));
    buildMenu(menuBar());
    connectMenu();
    // A window the user's profile hides opens from nowhere else either, and
    // what was handed over for it waits for no other window.
    Forms::setAccessCheck([this](const QString &window) { return windowAllowed(menuBar(), window); },
                          [] { session().dropHandOver(); });
    buildTopBar();
    buildStatusBar();
}

TFMenuPrincipal::~TFMenuPrincipal()
{
    QObject::disconnect(focusTracking_);
    if (hook_)
        qApp->removeEventFilter(hook_);
    if (Forms::area() == mdiArea_) {
        Forms::setFrame(nullptr, nullptr);
        Forms::setAccessCheck({});
    }
    if (mainWindow == this)
        mainWindow = nullptr;
}

void TFMenuPrincipal::buildTopBar()
{
    auto *bar = new QToolBar(this);
    bar->setObjectName(QStringLiteral("Panel1"));
    bar->setMovable(false);
    bar->setFloatable(false);
    bar->setFixedHeight(24);
    bar->setIconSize(QSize(16, 16));
    bar->setContextMenuPolicy(Qt::PreventContextMenu);
    addToolBar(Qt::TopToolBarArea, bar);

    navigator_ = new Navigator(bar);
    navigator_->makeShared();
    bar->addWidget(navigator_);
    bar->addSeparator();
    spCiaLoc_ = topButton(bar, QStringLiteral("spCiaLoc"), QStringLiteral("Companias/Localidades"),
                          QStringLiteral("empresa.png"));
    spCiaLoc_->setEnabled(false);
    spBuscar_ = topButton(bar, QStringLiteral("spBuscar"), QStringLiteral("Buscar"),
                          QStringLiteral("buscar.png"));
    spBuscar_->setEnabled(false);
    btnSalir_ = topButton(bar, QStringLiteral("Btn_Salir"), QStringLiteral("Salir (Ctrl F4)"),
                          QStringLiteral("salir.png"));

    connect(spCiaLoc_, &QToolButton::clicked, this, [this] { guarded([this] { spCiaLocClick(); }); });
    connect(spBuscar_, &QToolButton::clicked, this, [this] { guarded([this] { spBuscarClick(); }); });
    connect(btnSalir_, &QToolButton::clicked, this, &TFMenuPrincipal::CierraVentana);
}

void TFMenuPrincipal::buildStatusBar()
{
    statusBar()->setObjectName(QStringLiteral("StatusBar1"));
    statusBar()->setSizeGripEnabled(false);
    // The design widths; a longer text (a long month name) widens its panel.
    const int widths[4] = {100, 100, 400, 50};
    for (int i = 0; i < 4; ++i) {
        panels_[i] = new QLabel(statusBar());
        panels_[i]->setMinimumWidth(widths[i]);
        panels_[i]->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
        panels_[i]->setFrameShape(QFrame::Panel);
        panels_[i]->setFrameShadow(QFrame::Sunken);
        statusBar()->addWidget(panels_[i]);
    }
}

// Each item opens its window through AbreForma; the items of windows that
// are not part of the program yet stay in place, disabled.
void TFMenuPrincipal::connectMenu()
{
    for (const MenuOption &o : menuOptions()) {
        if (o.separador() || !*o.ventana)
            continue;
        QAction *action = itemMenu(QString::fromLatin1(o.nombre));
        const QString ventana = QString::fromLatin1(o.ventana);
        action->setEnabled(Forms::isRegistered(ventana));
        connect(action, &QAction::triggered, this, [ventana] { guarded([&] { AbreForma(ventana); }); });
        if (!action->shortcut().isEmpty())
            refuseHiddenShortcut(QString::fromLatin1(o.ruta), ventana);
    }
    connect(itemMenu(QStringLiteral("Salir1")), &QAction::triggered, this, &TFMenuPrincipal::CierraVentana);
}

// The permissions hide an item or a menu above it, and Qt then takes the
// item's shortcut away with it: the keys of a hidden item ask for its window
// all the same, and AbreForma answers with the refusal every other way of
// asking gets. Only one of the two holds the keys at any time.
void TFMenuPrincipal::refuseHiddenShortcut(const QString &ruta, const QString &ventana)
{
    const QList<QAction *> chain = menuChain(menuBar(), ruta);
    auto *keys = new QShortcut(chain.last()->shortcut(), this);
    const auto follow = [keys, chain] { keys->setEnabled(!shownInMenu(chain)); };
    for (QAction *level : chain)
        connect(level, &QAction::visibleChanged, keys, follow);
    follow();
    connect(keys, &QShortcut::activated, this, [ventana] { guarded([&] { AbreForma(ventana); }); });
}

QAction *TFMenuPrincipal::itemMenu(const QString &nombre) const
{
    return menuAction(menuBar(), nombre);
}

QLabel *TFMenuPrincipal::panel(int index) const
{
    return index >= 0 && index < 4 ? panels_[index] : nullptr;
}

void TFMenuPrincipal::FormCreate()
{
    Session &s = session();
    s.RecursoUsuario = 0;
    s.FaseTraspaso = 0;
    s.MinutoRefresco = 0;
    s.ProyectoTraspaso = 0;
    s.AbiertoDesdeForma = false;

    readProcessTitles(FDataModulo().puntoventa(), s.CiaCodigo);
    aplicaTitulosProceso();

    hook_ = new MessageHook(this);
    qApp->installEventFilter(hook_);
    // The hook reads the focused control from the first dialog on, so that
    // Enter moves through the login and the company chooser too.
    focusTracking_ = connect(&FocusTracker::instance(), &FocusTracker::moved, this, &TFMenuPrincipal::ControlChange);
    session().ControlActivo = QApplication::focusWidget();

    s.ModCodigo = QStringLiteral("OPE");

    if (!s.UsrDefecto.isEmpty()) {
        s.UsrCodigo = s.UsrDefecto;
    } else if (const Seguridad::Login login = Seguridad::login(this);
               login == Seguridad::Login::Cancelado || login == Seguridad::Login::Negado) {
        Seguridad::ocultaMenu(menuBar());
        if (login == Seguridad::Login::Negado)
            throw StartupAborted({}); // "Acceso Negado ... " was shown: the program ends
        return;
    }

    Seguridad::eligeCompania(menuBar(), spCiaLoc_);

    if (!s.UsrCodigo.isEmpty())
        s.RecursoUsuario = userResource(FDataModulo().puntoventa(), s.CiaCodigo, s.UsrCodigo);

    ActualizaTituloPrincipal();
    panels_[1]->setText(longDateText(Clock::today()));
}

// A blank title keeps the item's design caption, and takes it.
void TFMenuPrincipal::aplicaTitulosProceso()
{
    Session &s = session();
    for (const ItemTitulo &it : ItemsTitulo) {
        QAction *item = itemMenu(QString::fromLatin1(it.item));
        QString &titulo = s.*(it.titulo);
        if (titulo.trimmed().isEmpty())
            titulo = item->text();
        else
            item->setText(titulo);
    }
}

void TFMenuPrincipal::ActualizaTituloPrincipal()
{
    const Session &s = session();
    setWindowTitle(Titulo + QStringLiteral("   [ ") + s.CiaDescripcion + QStringLiteral(" ]"));
    panels_[0]->setText(s.UsrCodigo);
    Dataset &localidades = FDataModulo().qryLocalidades();
    panels_[2]->setText(localidades.currentIndex() >= 0 ? localidades.text(QStringLiteral("loc_descripcion"))
                                                         : QString());
}

void TFMenuPrincipal::ControlChange(QWidget *, QWidget *now)
{
    spBuscar_->setEnabled(false);
    session().ControlActivo = now;
    if (now && !Forms::openWindows().isEmpty() && Controls::isLookupCapable(now))
        spBuscar_->setEnabled(true);
}

void TFMenuPrincipal::spBuscarClick()
{
    const QString campo = Controls::lookupField(session().ControlActivo, session().CampoBusquedaGrid);
    if (!campo.isEmpty())
        BuscaGeneral(campo);
}

// The windows never show another company or location than the caption: their
// pending rows are saved before the chooser opens (a refusal leaves the
// session as it is), and after a change the windows that do not follow the
// new session close.
void TFMenuPrincipal::spCiaLocClick()
{
    if (!Ventanas::guardaPendientes(mdiArea_))
        return;
    const Session &s = session();
    const QString cia = s.CiaCodigo;
    const QString loc = s.LocCodigo;
    Seguridad::cambiaCompania(menuBar());
    if (s.CiaCodigo != cia || s.LocCodigo != loc)
        Ventanas::sigueSesion(mdiArea_);
    ActualizaTituloPrincipal();
}

void TFMenuPrincipal::CierraVentana()
{
    if (Forms::openWindows().size() < 2) {
        close();
        return;
    }
    if (QMdiSubWindow *active = mdiArea_->currentSubWindow())
        active->close();
}

void TFMenuPrincipal::closeEvent(QCloseEvent *event)
{
    if (!askYesNo(QStringLiteral("¿Realmente desea cerrar la aplicación?"))) {
        event->ignore();
        return;
    }
    // What the open windows hold unsaved is saved or dropped first, as closing each of
    // them would; staying or a refusal keeps the program open on that window.
    if (!Ventanas::guardaPendientes(mdiArea_) || !Ventanas::cierraTodas(mdiArea_)) {
        event->ignore();
        return;
    }
    try {
        writeExitDefaults();
    } catch (const UserError &error) {
        showError(error.message());
        event->ignore();
        return;
    }
    event->accept();
}

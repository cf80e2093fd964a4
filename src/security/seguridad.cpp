/*
 * Runs the profiles editor. The profile dataset feeds the header edits through the binder and the
 * state buttons through showState. Each scroll in browse mode reopens the member list and reads
 * the profile's stored options into asRead_ and session().ListaOpcionesMenu. The menu tree is
 * built from that list by padresArbol, and choosing a node lists its children as tick boxes whose
 * indices point back into the list. A tick puts the profile into edit and rewrites its entry's
 * mark; the before-post and before-delete handlers save or delete through guardaPerfil and
 * borraPerfil, throwing to stop the dataset when refused.
 */
#include "seguridad.h"

#include "permissions.h"
#include "profile_lists.h"
#include "uppercase.h"

#include "data/datamodulo.h"
#include "data/session.h"
#include "platform/db/errors.h"
#include "platform/widgets/binder.h"
#include "platform/widgets/controls.h"
#include "platform/widgets/datagrid.h"
#include "platform/widgets/guard.h"
#include "platform/widgets/navigator.h"

#include <QButtonGroup>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <utility>

namespace {

const QString Cia = QStringLiteral("cia_codigo");
const QString Mod = QStringLiteral("mod_codigo");
const QString Grp = QStringLiteral("grp_codigo");
const QString Estado = QStringLiteral("grp_estado");
const int OptionIndexRole = Qt::UserRole; // an option node's entry in the option list

// The main window's menu, when there is a main window.
QMenuBar *mainMenuBar()
{
    // Null when there is no MDI area, when its window is not a QMainWindow, or when that window's
    // menu widget is not a QMenuBar.
    QMdiArea *area = Forms::area();
    auto *main = area ? qobject_cast<QMainWindow *>(area->window()) : nullptr;
    return main ? qobject_cast<QMenuBar *>(main->menuWidget()) : nullptr;
}

QWidget *titled(const QString &titulo, QWidget *contenido)
{
    auto *caja = new QWidget;
    auto *layout = new QVBoxLayout(caja);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new QLabel(titulo));
    layout->addWidget(contenido);
    return caja;
}

} // namespace

// menu_ starts as the main window's menu bar, or null; setMenu can replace it later.
TFSeguridad::TFSeguridad(QWidget *parent) : MdiForm(parent), menu_(mainMenuBar())
{
    setObjectName(QStringLiteral("FSeguridad"));
    setWindowTitle(QStringLiteral("Seguridad del Sistema"));

    const Session &s = session();
    const QSqlDatabase db = FDataModulo().puntoventa();
    // The profile is written with its options by the before-post and
    // before-delete handlers.
    tbl_GRUPOS = profileList(db, this);
    // The profile list is narrowed to the session company and module; the member list gets its
    // parameters per profile in openMembers.
    tbl_GRUPOS->setParam(Cia, s.CiaCodigo);
    tbl_GRUPOS->setParam(Mod, s.ModCodigo);
    Tbl_usuariogrp = profileMembers(db, this);

    tbl_GRUPOS->onAfterScroll([this](Dataset &) { Tbl_gruposAfterScroll(); });
    // A new profile is not checked against any read, and it starts from the option list rebuilt
    // from the live menu.
    tbl_GRUPOS->onBeforeInsert([this](Dataset &) {
        asRead_.reset();
        Button1Click();
    });
    tbl_GRUPOS->onNewRecord([this](Dataset &) { Tbl_gruposNewRecord(); });
    tbl_GRUPOS->onBeforePost([this](Dataset &) { Tbl_gruposBeforePost(); });
    tbl_GRUPOS->onAfterPost([this](Dataset &) { Tbl_gruposAfterPost(); });
    tbl_GRUPOS->onAfterCancel([this](Dataset &) { Tbl_gruposAfterCancel(); });
    tbl_GRUPOS->onBeforeDelete([this](Dataset &) { Tbl_gruposBeforeDelete(); });
    // These key values may still be incomplete while the profile is new; Tbl_gruposAfterPost sets
    // them again once the profile is saved.
    Tbl_usuariogrp->onNewRecord([this](Dataset &ds) {
        for (const QString &field : {Cia, Mod, Grp})
            ds.setValue(field, tbl_GRUPOS->value(field));
    });
    Tbl_usuariogrp->onBeforePost([this](Dataset &) { Tbl_usuariogrpBeforePost(); });

    // --- the page
    auto *pagina = new QWidget;
    DBEdit8 = new QLineEdit;
    DBEdit8->setObjectName(QStringLiteral("DBEdit8"));
    Controls::setLookupCapable(DBEdit8);
    DBEdit9 = new QLineEdit;
    DBEdit9->setObjectName(QStringLiteral("DBEdit9"));
    conMayusculas(DBEdit9);
    DBEdit10 = new QLineEdit;
    DBEdit10->setObjectName(QStringLiteral("DBEdit10"));
    conMayusculas(DBEdit10);
    DBEdit11 = new QLineEdit;
    DBEdit11->setObjectName(QStringLiteral("DBEdit11"));
    DBEdit11->setMinimumWidth(260);

    auto *estado = new QGroupBox(QStringLiteral(" Estado "));
    auto *activo = new QRadioButton(QStringLiteral("Activo"));
    auto *inactivo = new QRadioButton(QStringLiteral("Inactivo"));
    DBRadioGroup1 = new QButtonGroup(this);
    DBRadioGroup1->addButton(activo, 0);
    DBRadioGroup1->addButton(inactivo, 1);
    auto *estadoLayout = new QHBoxLayout(estado);
    estadoLayout->addWidget(activo);
    estadoLayout->addWidget(inactivo);

    auto *cabecera = new QGridLayout;
    cabecera->addWidget(new QLabel(QStringLiteral("Compañia")), 0, 0);
    cabecera->addWidget(DBEdit8, 1, 0);
    cabecera->addWidget(new QLabel(QStringLiteral("Modulo")), 0, 1);
    cabecera->addWidget(DBEdit9, 1, 1);
    cabecera->addWidget(new QLabel(QStringLiteral("Grupo")), 0, 2);
    cabecera->addWidget(DBEdit10, 1, 2);
    cabecera->addWidget(new QLabel(QStringLiteral("Descripción")), 0, 3);
    cabecera->addWidget(DBEdit11, 1, 3);
    cabecera->addWidget(estado, 0, 4, 2, 1);

    TreeView1 = new QTreeWidget;
    TreeView1->setObjectName(QStringLiteral("TreeView1"));
    TreeView1->setHeaderHidden(true);
    TreeView1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    TreeView1->setMinimumSize(220, 300);

    ListView1 = new QTreeWidget;
    ListView1->setObjectName(QStringLiteral("ListView1"));
    ListView1->setHeaderLabels({QStringLiteral("Permisos")});
    ListView1->setColumnWidth(0, 260);
    ListView1->setRootIsDecorated(false);
    ListView1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ListView1->setMinimumSize(270, 300);
    ListView1->installEventFilter(this);

    DBGrid1 = new DataGrid;
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setDataset(Tbl_usuariogrp, {GridColumn(QStringLiteral("usr_codigo"), QStringLiteral("Usuarios"), 120)});
    Controls::setLookupCapable(DBGrid1);
    DBGrid1->setMinimumSize(160, 300);

    Button1 = new QPushButton(QStringLiteral("Mostrar Menu"));
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setVisible(false);

    auto *cuerpo = new QHBoxLayout;
    cuerpo->addWidget(titled(QStringLiteral("Menu principal"), TreeView1));
    cuerpo->addWidget(titled(QStringLiteral("Opciones"), ListView1));
    cuerpo->addWidget(titled(QStringLiteral("Usuarios"), DBGrid1));

    auto *paginaLayout = new QVBoxLayout(pagina);
    paginaLayout->addLayout(cabecera);
    paginaLayout->addLayout(cuerpo);
    paginaLayout->addWidget(Button1);

    auto *paginas = new QTabWidget;
    paginas->addTab(pagina, QStringLiteral("Perfiles de Usuarios"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(paginas);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // The state is not bound: showState shows it and the radio handler below writes it as "A" or
    // "I".
    binder_ = new Binder(tbl_GRUPOS, this);
    binder_->bind(DBEdit8, Cia);
    binder_->bind(DBEdit9, Mod);
    binder_->bind(DBEdit10, Grp);
    binder_->bind(DBEdit11, QStringLiteral("grp_descripcion"));
    connect(tbl_GRUPOS, &Dataset::reset, this, &TFSeguridad::showState);
    connect(tbl_GRUPOS, &Dataset::stateChanged, this, &TFSeguridad::showState);
    connect(tbl_GRUPOS, &Dataset::currentChanged, this, &TFSeguridad::showState);
    connect(tbl_GRUPOS, &Dataset::rowChanged, this, &TFSeguridad::showState);
    // Clicking a button puts the profile into edit before writing the state. showState runs after
    // guarded, so a refused edit leaves the buttons showing the stored value.
    connect(DBRadioGroup1, &QButtonGroup::idClicked, this, [this](int id) {
        guarded([&] {
            if (!tbl_GRUPOS->isEditing())
                tbl_GRUPOS->edit();
            tbl_GRUPOS->setValue(Estado, id == 0 ? QStringLiteral("A") : QStringLiteral("I"));
        });
        showState();
    });

    connect(TreeView1, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem *node) { TreeView1Change(node); });
    // A click on an option alone already starts an edit, even without a change of tick.
    connect(ListView1, &QTreeWidget::itemClicked, this, [this] { guarded([this] { ListView1Click(); }); });
    connect(ListView1, &QTreeWidget::itemChanged, this,
            [this](QTreeWidgetItem *item) { guarded([&] { ListView1Change(item); }); });
    connect(Button1, &QPushButton::clicked, this, &TFSeguridad::Button1Click);

    tbl_GRUPOS->open();
    setNavigatorDataset(tbl_GRUPOS);
    bindNavigatorToGrid(DBGrid1, Tbl_usuariogrp);
}

void TFSeguridad::setMenu(QMenuBar *menu)
{
    menu_ = menu;
}

bool TFSeguridad::followSession()
{
    // The dataset is closed before the company parameter changes and then reopened; the module
    // parameter is kept.
    tbl_GRUPOS->close();
    tbl_GRUPOS->setParam(Cia, session().CiaCodigo);
    tbl_GRUPOS->open();
    return true;
}

void TFSeguridad::FormClose(QCloseEvent *)
{
    tbl_GRUPOS->close();
    Tbl_usuariogrp->close();
}

bool TFSeguridad::eventFilter(QObject *watched, QEvent *event)
{
    // Entering the option list selects its first item when none is.
    if (watched == ListView1 && event->type() == QEvent::FocusIn && ListView1->topLevelItemCount() > 1
        && !ListView1->currentItem())
        ListView1->setCurrentItem(ListView1->topLevelItem(0));
    return MdiForm::eventFilter(watched, event);
}

Perfil TFSeguridad::currentProfile() const
{
    return Perfil{ClavePerfil{tbl_GRUPOS->text(Cia), tbl_GRUPOS->text(Mod), tbl_GRUPOS->text(Grp)},
                  tbl_GRUPOS->text(QStringLiteral("grp_descripcion")), tbl_GRUPOS->text(Estado)};
}

void TFSeguridad::showState()
{
    // Trimmed, so a padded "A " still matches; with the dataset inactive, or with a value other
    // than "A" or "I", neither button is checked.
    const QString estado = tbl_GRUPOS->isActive() ? tbl_GRUPOS->text(Estado).trimmed() : QString();
    // An exclusive group cannot have both buttons unchecked, so exclusivity is lifted while the
    // checks are set.
    DBRadioGroup1->setExclusive(false);
    DBRadioGroup1->button(0)->setChecked(estado == u"A");
    DBRadioGroup1->button(1)->setChecked(estado == u"I");
    DBRadioGroup1->setExclusive(true);
}

void TFSeguridad::openMembers()
{
    // Closed before the parameters change, then reopened under the current profile's key.
    Tbl_usuariogrp->close();
    for (const QString &field : {Cia, Mod, Grp})
        Tbl_usuariogrp->setParam(field, tbl_GRUPOS->value(field));
    Tbl_usuariogrp->open();
}

void TFSeguridad::Tbl_gruposAfterScroll()
{
    openMembers();
    // Outside browse mode the option list may hold unsaved ticks, so it is not reread.
    if (tbl_GRUPOS->state() != Dataset::State::Browse)
        return;
    // With no profile there is nothing to read: the read, the option list and the tree are all
    // emptied.
    if (tbl_GRUPOS->recordCount() == 0) {
        asRead_.reset();
        session().ListaOpcionesMenu.clear();
        buildTree();
        return;
    }
    showProfile();
}

void TFSeguridad::showProfile()
{
    const Perfil perfil = currentProfile();
    QList<QVariant> fila;
    // Raw values rather than texts, in the order of PerfilLeido::fila, so a stored null stays null
    // for the row writer's comparison.
    for (const QString &field : {Cia, Mod, Grp, QStringLiteral("grp_descripcion"), Estado})
        fila << tbl_GRUPOS->value(field);
    // The options are read from the database, not from the dataset, so the next save compares
    // against what is stored.
    asRead_ = PerfilLeido{perfil, opcionesPerfil(FDataModulo().puntoventa(), perfil.clave), fila};
    session().ListaOpcionesMenu = asRead_->opciones;
    buildTree();
}

// The tree from the option list; the option list view, which showed nodes of
// the tree before, starts empty.
void TFSeguridad::buildTree()
{
    // List view items hold indices into the old list, so they must go before that list is
    // replaced.
    clearOptions();
    // Blocks currentItemChanged, so clearing and refilling the tree does not run TreeView1Change
    // for each node.
    const QSignalBlocker blocker(TreeView1);
    TreeView1->clear();
    const QStringList &lista = session().ListaOpcionesMenu;
    const QList<int> padres = padresArbol(lista);
    QList<QTreeWidgetItem *> nodos;
    for (int i = 0; i < lista.size(); ++i) {
        // A parent index is always smaller than i, so its node already exists. For example, paths
        // "0", "0.1", "0.1.2", "0.2" have depths 0, 1, 2, 1 and parents -1, 0, 1, 0.
        auto *nodo = padres.at(i) < 0 ? new QTreeWidgetItem(TreeView1) : new QTreeWidgetItem(nodos.at(padres.at(i)));
        nodo->setText(0, ListaOpciones::titulo(lista.at(i)));
        nodo->setData(0, OptionIndexRole, i);
        nodos << nodo;
    }
}

void TFSeguridad::clearOptions()
{
    // itemChanged fires as items are removed; carga makes ListView1Change ignore it.
    carga = true;
    ListView1->clear();
    carga = false;
}

void TFSeguridad::Button1Click()
{
    session().ListaOpcionesMenu.clear();
    // The QPointer is null once the menu is destroyed. Without a menu bar the list stays empty, so
    // the tree is emptied.
    if (auto *menu = qobject_cast<QMenuBar *>(menu_.data()))
        CargaOpcionesMenu(menu);
    buildTree();
}

void TFSeguridad::TreeView1Change(QTreeWidgetItem *node)
{
    // Setting each tick's initial state emits itemChanged; carga keeps those signals from counting
    // as edits.
    carga = true;
    ListView1->clear();
    const QStringList &lista = session().ListaOpcionesMenu;
    // A null node, as when the tree was cleared, leaves the list empty.
    for (int i = 0; node && i < node->childCount(); ++i) {
        const QTreeWidgetItem *hijo = node->child(i);
        const int indice = hijo->data(0, OptionIndexRole).toInt();
        auto *item = new QTreeWidgetItem(ListView1, {hijo->text(0)});
        // Tickable but not renamable: only the mark of an entry can change here.
        item->setFlags((item->flags() | Qt::ItemIsUserCheckable) & ~Qt::ItemIsEditable);
        item->setCheckState(0, ListaOpciones::marca(lista.value(indice)) == u"S" ? Qt::Checked : Qt::Unchecked);
        item->setData(0, OptionIndexRole, indice);
    }
    carga = false;
}

void TFSeguridad::ListView1Click()
{
    // Only when a profile is current; with no rows there is nothing to edit.
    if (!tbl_GRUPOS->isEditing() && tbl_GRUPOS->recordCount() > 0)
        tbl_GRUPOS->edit();
}

void TFSeguridad::ListView1Change(QTreeWidgetItem *item)
{
    if (carga || !item)
        return;
    // A tick is an edit of the profile, however it came.
    ListView1Click();
    // If the edit could not start, the tick is not recorded in the option list.
    if (!tbl_GRUPOS->isEditing())
        return;
    QStringList &lista = session().ListaOpcionesMenu;
    const int indice = item->data(0, OptionIndexRole).toInt();
    // Guards against an index outside the current list. A tick writes the mark "S" and an untick
    // writes "N".
    if (indice >= 0 && indice < lista.size())
        lista[indice] = ListaOpciones::conMarca(lista.at(indice), item->checkState(0) == Qt::Checked
                                                                    ? QStringLiteral("S")
                                                                    : QStringLiteral("N"));
}

void TFSeguridad::Tbl_gruposNewRecord()
{
    const Session &s = session();
    // A new profile starts active, under the session company and module.
    tbl_GRUPOS->setValue(Estado, QStringLiteral("A"));
    tbl_GRUPOS->setValue(Cia, s.CiaCodigo);
    tbl_GRUPOS->setValue(Mod, s.ModCodigo);
}

void TFSeguridad::Tbl_gruposBeforePost()
{
    // Saved, the profile as stored now is what the next save checks; refused,
    // the edit stays on screen and the read is kept.
    const bool editando = tbl_GRUPOS->state() == Dataset::State::Edit && asRead_;
    try {
        // The answer replaces the read, so the next save checks the profile as stored now.
        asRead_ = guardaPerfil(FDataModulo().puntoventa(), currentProfile(), editando ? &*asRead_ : nullptr,
                               session().ListaOpcionesMenu);
    } catch (const UserError &) {
        // Rethrown so the dataset's post fails and the edit stays on screen.
        rereadOnCancel_ = true;
        throw;
    }
}

// Member rows typed while the profile was new wait for it; they take its key
// as it was saved.
void TFSeguridad::Tbl_gruposAfterPost()
{
    // A member row still in edit is one typed while the profile was new; it is posted here under
    // the key as saved, which may differ from the key it was given.
    if (!Tbl_usuariogrp->isEditing())
        return;
    for (const QString &field : {Cia, Mod, Grp})
        Tbl_usuariogrp->setValue(field, tbl_GRUPOS->value(field));
    Tbl_usuariogrp->post();
}

void TFSeguridad::Tbl_gruposAfterCancel()
{
    // After a refused save, "Cancelar" shows the profiles as stored now.
    if (std::exchange(rereadOnCancel_, false))
        tbl_GRUPOS->refresh();
    // Dropping the read and the views, then showing the current profile again from storage,
    // discards unsaved ticks.
    asRead_.reset();
    clearOptions();
    {
        const QSignalBlocker blocker(TreeView1);
        TreeView1->clear();
    }
    openMembers();
    if (tbl_GRUPOS->recordCount() > 0)
        showProfile();
}

void TFSeguridad::Tbl_gruposBeforeDelete()
{
    // With no read at hand, the profile is read now, so the delete checks against what is stored
    // at this moment.
    if (!asRead_)
        showProfile();
    // A refusal throws here and stops the dataset's delete.
    borraPerfil(FDataModulo().puntoventa(), *asRead_);
}

void TFSeguridad::Tbl_usuariogrpBeforePost()
{
    // Only a member typed under a profile that is still new is held back.
    if (tbl_GRUPOS->state() != Dataset::State::Insert)
        return;
    // The profile is saved first: back to it, without a word.
    if (Navigator *navigator = Navigator::shared())
        navigator->setDataset(tbl_GRUPOS);
    // The failed post leaves the member row in edit, and Tbl_gruposAfterPost posts it once the
    // profile is saved.
    throw UserError(QString());
}

#pragma once

#include "profiles.h"

#include "platform/widgets/mdiform.h"

#include <QPointer>

#include <optional>

class Binder;
class DataGrid;
class QButtonGroup;
class QLineEdit;
class QMenuBar;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

// "Seguridad del Sistema": the permission profiles of the session company
// for the module, the menu items each shows or hides (a tree of the main
// menu; the items under the chosen node ticked when shown) and their member
// users. The shared navigator works on the profile, and on the users while
// their grid has the focus. While the window is open the option list
// (session().ListaOpcionesMenu) holds the options of the profile shown, its
// i-th entry being the tree's i-th node.
class TFSeguridad : public MdiForm
{
    Q_OBJECT
public:
    explicit TFSeguridad(QWidget *parent = nullptr);

    // The menu a new profile takes its items from; the main window's menu
    // unless told otherwise.
    void setMenu(QMenuBar *menu);

    Dataset *tbl_GRUPOS = nullptr;
    Dataset *Tbl_usuariogrp = nullptr;

    QLineEdit *DBEdit8 = nullptr;  // CIA_CODIGO
    QLineEdit *DBEdit9 = nullptr;  // MOD_CODIGO
    QLineEdit *DBEdit10 = nullptr; // GRP_CODIGO
    QLineEdit *DBEdit11 = nullptr; // GRP_DESCRIPCION
    QButtonGroup *DBRadioGroup1 = nullptr;
    QTreeWidget *TreeView1 = nullptr;
    QTreeWidget *ListView1 = nullptr;
    DataGrid *DBGrid1 = nullptr;
    QPushButton *Button1 = nullptr;

    // "Mostrar Menu": the option list rebuilt from the live menu, every item
    // shown.
    void Button1Click();
    void TreeView1Change(QTreeWidgetItem *node);
    void ListView1Click();
    void ListView1Change(QTreeWidgetItem *item);

    // The profiles of the new session company take the place of the old.
    bool followSession() override;

protected:
    void FormClose(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void Tbl_gruposAfterScroll();
    void Tbl_gruposAfterCancel();
    void Tbl_gruposNewRecord();
    void Tbl_gruposBeforePost();
    void Tbl_gruposAfterPost();
    void Tbl_gruposBeforeDelete();
    void Tbl_usuariogrpBeforePost();

    void showProfile();
    void buildTree();
    void clearOptions();
    void openMembers();
    void showState();
    Perfil currentProfile() const;

    Binder *binder_ = nullptr;
    QPointer<QWidget> menu_; // a QMenuBar
    // The stored profile shown, as read when shown or last saved; none while
    // a new profile is typed.
    std::optional<PerfilLeido> asRead_;
    bool rereadOnCancel_ = false; // a save was refused: "Cancelar" reads the profiles again
    bool carga = false; // the option list view is being filled
};

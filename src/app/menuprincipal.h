#pragma once

#include <QMainWindow>

class MessageHook;
class Navigator;
class QLabel;
class QMdiArea;
class QToolButton;

// The main window: the MDI frame of every working window, with the main
// menu, the top bar (the shared navigator, spCiaLoc, spBuscar, Btn_Salir)
// and the session in its caption and status bar. FormCreate runs the
// interactive start-up before the event loop starts; closing it asks and
// ends the program.
class TFMenuPrincipal : public QMainWindow
{
    Q_OBJECT
public:
    explicit TFMenuPrincipal(QWidget *parent = nullptr);
    ~TFMenuPrincipal() override; // FormDestroy

    // The start-up sequence: process titles, message hook, module code,
    // login, company choice, the user's resource, caption and status bar,
    // focus tracking. Database errors reach the caller.
    void FormCreate();

    // Btn_Salir and "Sa&lir": with fewer than two working windows open the
    // main window closes (and asks); with two or more the active one closes.
    void CierraVentana();
    // Caption and status bar panels 0 and 2 from the session.
    void ActualizaTituloPrincipal();
    void spBuscarClick();
    void spCiaLocClick();

    QMdiArea *mdiArea() const { return mdiArea_; }
    Navigator *gbl_Toolbar() const { return navigator_; }
    QToolButton *spCiaLoc() const { return spCiaLoc_; }
    QToolButton *spBuscar() const { return spBuscar_; }
    QToolButton *Btn_Salir() const { return btnSalir_; }
    QLabel *panel(int index) const; // StatusBar1's panels 0 to 3
    QAction *itemMenu(const QString &nombre) const;

protected:
    void closeEvent(QCloseEvent *event) override; // FormClose

private:
    void buildTopBar();
    void buildStatusBar();
    void connectMenu();
    void refuseHiddenShortcut(const QString &ruta, const QString &ventana);
    void aplicaTitulosProceso();
    void ControlChange(QWidget *old, QWidget *now);

    QMdiArea *mdiArea_ = nullptr;
    Navigator *navigator_ = nullptr;
    QToolButton *spCiaLoc_ = nullptr;
    QToolButton *spBuscar_ = nullptr;
    QToolButton *btnSalir_ = nullptr;
    QLabel *panels_[4] = {};
    MessageHook *hook_ = nullptr;
    QMetaObject::Connection focusTracking_;
};

// The one main window; null before it exists.
TFMenuPrincipal *FMenuPrincipal();

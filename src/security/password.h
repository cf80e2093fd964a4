#pragma once

#include "login_checks.h"

#include <QDialog>

class QLineEdit;
class QPushButton;

// "Acceso al Sistema": the login. OK is enabled once the user name names a
// known user; each refusal keeps the dialog open for another try. It ends
// accepted (the session holds the user), cancelled (UsrCodigo empty), or
// with Negado after too many failed attempts: the caller then ends the
// application.
class TFPassWord : public QDialog
{
    Q_OBJECT
public:
    static constexpr int Negado = 2; // the dialog's result when access is denied

    explicit TFPassWord(QWidget *parent = nullptr);

    // Leaving the user box: OK is enabled for a user that exists. False
    // when the name was refused.
    bool UserNameExit();
    void OKBtnClick();
    void CancelBtnClick() { reject(); }
    void reject() override;

    AccesoSistema &acceso() { return acceso_; }

    QLineEdit *UserName = nullptr;
    QLineEdit *Password = nullptr;
    QPushButton *OKBtn = nullptr;
    QPushButton *CancelBtn = nullptr;

private:
    AccesoSistema acceso_;
};

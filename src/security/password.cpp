/*
 * The login dialog has a user edit and a password edit, both upper-casing their text, and OK and
 * cancel buttons. The checks themselves are done by an AccesoSistema on the point-of-sale
 * database. Leaving the user edit enables OK only for a known user. OK passes both texts to Acepta
 * and turns its result into accept, done(Negado) or staying open. Cancelling clears the session's
 * user code before rejecting.
 */
#include "password.h"

#include "dialogs.h"
#include "uppercase.h"

#include "data/datamodulo.h"
#include "data/session.h"
#include "platform/widgets/guard.h"
#include "platform/widgets/leavenotice.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProxyStyle>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The password shows one "*" per character typed.
class AsteriskStyle final : public QProxyStyle
{
public:
    int styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                  QStyleHintReturn *returnData) const override
    {
        // Qt reads the echo character of password edits from this hint; every other hint goes to
        // the base style.
        if (hint == SH_LineEdit_PasswordCharacter)
            return '*';
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

} // namespace

TFPassWord::TFPassWord(QWidget *parent)
    : QDialog(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      acceso_(FDataModulo().puntoventa())
{
    setObjectName(QStringLiteral("FPassWord"));
    setWindowTitle(QStringLiteral("Acceso al Sistema"));
    setModal(true);

    UserName = new QLineEdit(this);
    UserName->setObjectName(QStringLiteral("UserName"));
    // Names longer than 15 characters cannot be typed.
    UserName->setMaxLength(15);
    conMayusculas(UserName);
    // The edit can only be left when UserNameExit returns true.
    onLeave(UserName, this, [this] { return UserNameExit(); });

    Password = new QLineEdit(this);
    Password->setObjectName(QStringLiteral("Password"));
    Password->setEchoMode(QLineEdit::Password);
    auto *estilo = new AsteriskStyle;
    estilo->setParent(this); // outlives the edit, which is older
    Password->setStyle(estilo);
    conMayusculas(Password);

    const BotonesDialogo botones =
        botonesDialogo(this, QStringLiteral("OKBtn"), QStringLiteral("CancelBtn"), QStringLiteral("&Cancelar"));
    OKBtn = botones.aceptar;
    // OK stays disabled until leaving the user edit finds a known user.
    OKBtn->setEnabled(false);
    CancelBtn = botones.cancelar;

    auto *campos = new QGridLayout;
    campos->addWidget(new QLabel(QStringLiteral("Usuario :"), this), 0, 0);
    campos->addWidget(UserName, 0, 1);
    campos->addWidget(new QLabel(QStringLiteral("Password :"), this), 1, 0);
    campos->addWidget(Password, 1, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(campos);
    layout->addLayout(botones.fila);
    // The layout is finished before centradoConTitulo runs, so the caption spacer goes into it;
    // with SetFixedSize the spacer's width becomes the dialog's minimum.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    centradoConTitulo(this);

    connect(OKBtn, &QPushButton::clicked, this, [this] { guarded([this] { OKBtnClick(); }); });
}

// A user that does not exist is told, and told again each time the box is
// left with that name; a blank name is quiet.
bool TFPassWord::UserNameExit()
{
    // OK is turned off before the lookup, so it stays off if the lookup throws.
    OKBtn->setEnabled(false);
    OKBtn->setEnabled(acceso_.UsuarioExiste(UserName->text()));
    // A blank name returns true while leaving OK off: the edit can be left, but OK cannot be
    // pressed.
    return OKBtn->isEnabled() || UserName->text().trimmed().isEmpty();
}

void TFPassWord::OKBtnClick()
{
    switch (acceso_.Acepta(UserName->text(), Password->text())) {
    case AccesoSistema::Resultado::Aceptado:
        accept();
        break;
    case AccesoSistema::Resultado::Negado:
        done(Negado);
        break;
    case AccesoSistema::Resultado::Rechazado:
        // Only an unknown user moves the focus back to the user edit; after a wrong password or an
        // inactive user the focus stays where it is.
        if (acceso_.usuarioNoEncontrado())
            UserName->setFocus();
        break;
    }
}

void TFPassWord::reject()
{
    // The caller reads an empty UsrCodigo as a cancelled login, even if a user code was set
    // before.
    session().UsrCodigo.clear();
    QDialog::reject();
}

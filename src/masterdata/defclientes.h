#pragma once

#include "client_master.h"

#include "platform/widgets/mdiform.h"

#include <QUrl>

#include <functional>
#include <memory>

namespace Ui {
class FDefClientes;
}
class Binder;
class QLineEdit;

// "Clientes": the clients of the session company, one at a time, on three
// pages (general data, other information, and the documents kept with the
// client). The shared navigator drives the client rows.
class TFdefClientes : public MdiForm
{
    Q_OBJECT
public:
    explicit TFdefClientes(QWidget *parent = nullptr);
    ~TFdefClientes() override;

    MaestroClientes &maestro() { return *maestro_; }
    Ui::FDefClientes &ui() { return *ui_; }
    Dataset *documentos() const { return documentos_.get(); }

    void FormActivate() override;

    // The file dialog and the desktop's opening of a file; tests replace them.
    std::function<QString()> eligeArchivo;
    std::function<bool(const QUrl &)> abreArchivo;

    void btnBuscarClick();
    // Leaving a field: its description, or its duplicate check.
    bool saleDeCampo(QLineEdit *edit); // false when the value was refused
    // Leaving the search edit: to the first client whose code begins with it.
    bool editclt_codigoExit();
    void btnsubirClick();
    void btndescargarClick();
    void BitBtn1Click();
    // "Nuevo Proyecto": the project editor on a new project for this client.
    void Button1Click();

protected:
    void FormClose(QCloseEvent *event) override;

private:
    void PageControl1Change();
    void refreshDocuments();
    void showDescriptions();
    void setCodeEditable(bool editable);
    void returnTo(QWidget *control);
    QLineEdit *campo(const QString &field) const;

    std::unique_ptr<Ui::FDefClientes> ui_;
    MaestroClientes *maestro_;
    Binder *binder_;
    std::unique_ptr<Dataset> documentos_;
    QString acceptedPhone_;
};

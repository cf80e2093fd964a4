#pragma once

#include "platform/db/dataset.h"
#include "platform/widgets/mdiform.h"

#include <memory>

class Binder;
class DatasetModel;
class QComboBox;
namespace Ui {
class TFConsultaCRM;
}

// "Consulta de CRM": the CRM notes of the company by client, project and
// estimated start, corrected, added and deleted through the main window's
// navigator and the grid.
class TFConsultaCRM : public MdiForm
{
    Q_OBJECT
public:
    explicit TFConsultaCRM(QWidget *parent = nullptr);
    ~TFConsultaCRM() override;

    void FormActivate() override;
    void btnBuscarClick();

    Ui::TFConsultaCRM &ui() const { return *ui_; }
    Dataset &qryCRM() { return *qryCRM_; }

protected:
    void FormClose(QCloseEvent *event) override;

private:
    void llenaListas(bool traspaso);

    std::unique_ptr<Ui::TFConsultaCRM> ui_;
    std::unique_ptr<Dataset> qryCRM_;
    // The company's clients and projects, code and name: each pair of lists
    // reads one of them through one model.
    Dataset clientes_;
    Dataset proyectos_;
    Binder *binder_;
    QString clienteTraspasado_; // the client list shows only this one while set
};

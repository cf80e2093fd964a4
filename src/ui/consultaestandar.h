#pragma once

#include "lookup_query.h"

#include "platform/db/dataset.h"

#include <QDialog>

class DataGrid;
class QComboBox;
class QLineEdit;
class QPushButton;

// The lookup dialog "Consulta": the codes and descriptions of one table of
// the session company, searched by code or by description. Enter in the list
// accepts the current row.
class TFConsultaEstandar : public QDialog
{
    Q_OBJECT
public:
    explicit TFConsultaEstandar(const TablaBusqueda &tabla, QWidget *parent = nullptr);

    QComboBox *cbBuscarPor() const { return cbBuscarPor_; }
    QLineEdit *editreferencia() const { return editreferencia_; }
    DataGrid *DBGrid1() const { return grid_; }
    QPushButton *btnAceptar() const { return btnAceptar_; }
    QPushButton *btnCancelar() const { return btnCancelar_; }
    Dataset &qryBuscar() { return qryBuscar_; }

    const TablaBusqueda &tabla() const { return tabla_; }
    // The context handed to this lookup (ContextoBusqueda when it opened).
    const QString &ContextoBusquedaActual() const { return contextoActual_; }

    // Reads the list again for the text and the mode chosen; a field that no
    // table answers for lists nothing. Errors of the database are thrown.
    void buscadatos();
    // The code of the current row; empty when the list is.
    QString codigo() const;

    void done(int result) override;

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void FormActivate();

    TablaBusqueda tabla_;
    QString contextoActual_;
    Dataset qryBuscar_;
    QComboBox *cbBuscarPor_;
    QLineEdit *editreferencia_;
    DataGrid *grid_;
    QPushButton *btnAceptar_;
    QPushButton *btnCancelar_;
    bool activada_ = false;
    bool cerrando_ = false;
};

// The lookup button's work: shows the dialog for the table that answers for
// the field and, when the user accepts, puts the chosen code into the control
// that had the focus (ControlActivo) the way its kind takes it. Cancel, or a
// field that no table answers for, leaves the control as it was.
void BuscaGeneral(const QString &campo);

#pragma once

#include "lookup/lookup_query.h"

#include "data/datamodulo.h"
#include "platform/db/dataset.h"

#include <QDialog>

#include <optional>

class DataGrid;
class QComboBox;
class QLineEdit;
class QPushButton;

// The lookup dialog "Consulta": the codes and descriptions of one table of
// the session company, searched by code or by description. Enter in the list,
// or a double click on a row, accepts it.
class TFConsultaEstandar : public QDialog
{
    Q_OBJECT
public:
    explicit TFConsultaEstandar(const TablaBusqueda &tabla, QWidget *parent = nullptr);
    // The rows of one of the data module's lists (the list behind a grid's
    // drop-down column): `campoCodigo` the code, `campoDescripcion` what the
    // list shows; searched in the rows read.
    TFConsultaEstandar(LookupList lista, const QString &campoCodigo, const QString &campoDescripcion,
                       QWidget *parent = nullptr);

    QComboBox *cbBuscarPor() const { return cbBuscarPor_; }
    QLineEdit *editreferencia() const { return editreferencia_; }
    DataGrid *DBGrid1() const { return grid_; }
    QPushButton *btnAceptar() const { return btnAceptar_; }
    QPushButton *btnCancelar() const { return btnCancelar_; }
    Dataset &qryBuscar() { return qryBuscar_; }

    const TablaBusqueda &tabla() const { return tabla_; }
    // No table and no list answer for the field: nothing is listed.
    bool listaVacia() const;
    // The context handed to this lookup (ContextoBusqueda when it opened).
    const QString &ContextoBusquedaActual() const { return contextoActual_; }
    // What the lookup searches in: the company, user, inventory type and
    // line, and the context text the window handed over. Set before it shows.
    void setContexto(const ContextoBusquedaSql &sql, const QString &contexto);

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
    TFConsultaEstandar(const TablaBusqueda &tabla, std::optional<LookupList> lista, QWidget *parent);
    void FormActivate();
    void buscaEnLista(BuscarPor por);
    // The columns of the rows listed: the select's aliases, or the list's own.
    QString campoCodigo() const;
    QString campoDescripcion() const;

    TablaBusqueda tabla_;
    std::optional<LookupList> lista_;
    ContextoBusquedaSql contextoSql_;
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
// the field (for a grid's drop-down column, the column's own list) and, when
// the user accepts, puts the chosen code into the control that had the focus
// (ControlActivo) the way its kind takes it. Cancel, or a field that no table
// answers for, leaves the control as it was. A code is never written over the
// key of a saved row: only into a field that refers to another table, or
// into the row being inserted.
void BuscaGeneral(const QString &campo);
// The same for the control given, in the company, user and context given;
// BuscaGeneral(campo) reads them from the session (ControlActivo,
// ContextoBusqueda, which it clears, and the session company).
void BuscaGeneral(QObject *control, const QString &campo, const ContextoBusquedaSql &sql, const QString &contexto);

// Whether the lookup may write into the control (see BuscaGeneral).
bool admiteCodigoBuscado(const QObject *control);

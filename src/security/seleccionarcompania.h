#pragma once

#include <QDialog>

class DataGrid;
class QPushButton;
class QTabWidget;

// "Seleccion Compania/Localidad": the data module's company and location
// lists in two grids. The grids move the lists themselves, so every move
// changes the session at once; closing the dialog undoes nothing. With a
// user logged in, a location the user may not use is refused on moving onto
// it and on leaving its grid, and the dialog never ends with it current.
// Enter moves from the companies to the locations and on to OK.
class TFSeleccionarCompania : public QDialog
{
    Q_OBJECT
public:
    explicit TFSeleccionarCompania(QWidget *parent = nullptr);
    ~TFSeleccionarCompania() override;

    // Leaving the location grid: with a refused location current the focus
    // goes back to the grid and the refusal is shown. False then.
    bool DBGrid2Exit();
    // OK: accepted only with a location the user may use.
    void btnAceptarClick();
    // Cancel, or the close box: the session keeps the rows left current,
    // unless the location is refused; then it goes back to the company and
    // location it had when the dialog opened (or, those refused too, to the
    // first location of the company the user may use).
    void reject() override;

    QTabWidget *PageControl1 = nullptr;
    DataGrid *DBGrid1 = nullptr;
    DataGrid *DBGrid2 = nullptr;
    QPushButton *btnAceptar = nullptr;
    QPushButton *btnCancelar = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The refusal for the current location, empty when it may be used (or
    // nobody is logged in).
    QString locationRefusal() const;
    void backToLocation();
    void nextField(QWidget *desde, bool atras);

    QString initialCompany_;
    QString initialLocation_;
};

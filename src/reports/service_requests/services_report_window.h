#pragma once

#include "service_requests_report.h"

#include "reports/common/reportwindow.h"

#include <memory>

// What the three service report windows share: their criteria boxes, found
// by name, and the print.
class ServicesReportWindow : public ReportWindow
{
    Q_OBJECT
public:
    ServicesReportCriteria criteria() const;
    ServicesReport kind() const { return kind_; }

protected:
    ServicesReportWindow(ServicesReport kind, const QString &caption, QWidget *parent);
    // After setupUi: the boxes' lookups, the session location, the button.
    void setUpBoxes();
    void btnImprimirClick() override;

private:
    QString text(const char *box) const;

    ServicesReport kind_;
    QString encabezadoFase_ = QStringLiteral("Fase");
};

// The three windows differ in their form, their kind and their captions:
// the form is set up, the window named and its boxes set up here.
template <class Form> class ServicesReportForm : public ServicesReportWindow
{
protected:
    ServicesReportForm(ServicesReport kind, const QString &caption, const QString &name, QWidget *parent)
        : ServicesReportWindow(kind, caption, parent), ui(std::make_unique<Form>())
    {
        ui->setupUi(this);
        setObjectName(name);
        setUpBoxes();
    }

    std::unique_ptr<Form> ui;
};

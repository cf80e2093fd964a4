#pragma once

#include "service_requests_report.h"

#include "reports/common/reportwindow.h"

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

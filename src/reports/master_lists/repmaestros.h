#pragma once

#include "reports/master_lists/master_lists_report.h"
#include "reports/common/reportwindow.h"

#include <memory>

namespace Ui {
class TFrepMaestros;
}

// The four master-list windows, one class configured for each list
// (TFrepRecursos, TFrepFases, TFrepActividades, TFrepOtrosCostosGastos).
class TFrepMaestros : public ReportWindow
{
    Q_OBJECT
public:
    explicit TFrepMaestros(MasterList list, QWidget *parent = nullptr);
    ~TFrepMaestros() override;

    MasterListCriteria criteria() const;
    // The class name each list is opened by.
    static QString className(MasterList list);

protected:
    void btnImprimirClick() override;

private:
    MasterList list_;
    std::unique_ptr<Ui::TFrepMaestros> ui;
};

/*
 * Window for the articles-by-project report. It reads the form's boxes into an
 * ArticlesByProjectCriteria. On print it passes them, the database from FDataModulo().puntoventa()
 * and the session's company to printArticlesByProject, then previews the document.
 */
#include "reports/articles_by_project/reparticulosprojectos.h"

#include "ui_reparticulosprojectos.h"

#include "data/datamodulo.h"
#include "data/session.h"

TFrepArticulosProjectos::TFrepArticulosProjectos(QWidget *parent)
    : ProjectReportWindow(QStringLiteral("Reporte de Artículos por Proyectos"), QStringLiteral("FrepArticulosProjectos"), parent)
{
}

TFrepArticulosProjectos::~TFrepArticulosProjectos() = default;

ArticlesByProjectCriteria TFrepArticulosProjectos::criteria() const
{
    ArticlesByProjectCriteria c;
    // Only the ProjectBoxes base part is assigned here, so the article, format and dimension
    // fields keep their defaults until they are set below.
    static_cast<ProjectBoxes &>(c) = typedProjectBoxes();
    c.articulo = ui->editart_codigo->text();
    c.formato = ui->rbResumido->isChecked() ? ProjectsCriteria::Formato::Resumido : ProjectsCriteria::Formato::Detallado;
    c.dimensiones = ui->cbDimensiones->isChecked();
    return c;
}

void TFrepArticulosProjectos::btnImprimirClick()
{
    preview(printArticlesByProject(criteria(), FDataModulo().puntoventa(), session().CiaCodigo));
}

/*
 * Works out a board row's colour from its planned dates and hours. Missing dates fall back to
 * today and blank hours to the current time, and CalculaHoras gives the remaining and elapsed
 * hours. Overdue rows become red or purple, nearly due ones yellow and the rest lime, before the
 * board's or monitor's rule overrides by status. chainsNext supplies the purple case, and
 * background and foreground turn a colour into paint.
 */
#include "board/phase_colour.h"

#include "projects/project_status.h"

#include "data/hours_text.h"

namespace {

QString hourOr(const QString &stored, const QString &now)
{
    return stored.trimmed().isEmpty() ? now : NormalizaHora(stored);
}

// 100 - elapsed / remaining x 100 > 15, in whole minutes so that exactly 15
// percent left is never taken for a hair more.
bool moreThan15PercentLeft(double elapsedHours, double remainingHours)
{
    // Example: 10 hours remaining is 600 minutes and 8.5 elapsed is 510; 85 x 600 equals 100 x
    // 510, so exactly 15 percent is left and the row turns yellow.
    const qint64 elapsed = qRound64(elapsedHours * 60);
    const qint64 remaining = qRound64(remainingHours * 60);
    return 85 * remaining > 100 * elapsed;
}

} // namespace

PhaseColour phaseColour(const PhasePlan &plan, const QDateTime &now, ColourRule rule)
{
    const QDate today = now.date();
    const QString n = now.time().toString(QStringLiteral("hh:mm"));
    const QDate d1 = plan.fechaInicio.isValid() ? plan.fechaInicio : today;
    const QDate d2 = plan.fechaFin.isValid() ? plan.fechaFin : today;
    const QString h1 = hourOr(plan.horaInicio, n);
    const QString h2 = hourOr(plan.horaFin, n);
    const double remaining = CalculaHoras(h1, h2, d1, d2, 0);
    const double elapsed = CalculaHoras(h1, n, d1, d2, 0);

    PhaseColour colour;
    // The hour test compares texts, and is made on any day up to the end date.
    if (today > d2 || h2 < n)
        colour = plan.chained ? PhaseColour::Purple : PhaseColour::Red;
    else if (remaining == 0 || elapsed <= 0)
        colour = PhaseColour::Lime;
    else
        colour = moreThan15PercentLeft(elapsed, remaining) ? PhaseColour::Lime : PhaseColour::Yellow;

    // The status overrides come last, so a stopped phase on the board is lime even when overdue.
    if (rule == ColourRule::Board && plan.status == PhaseStatus::Detenida)
        return PhaseColour::Lime;
    if (rule == ColourRule::Monitor && plan.status == PhaseStatus::Terminada)
        return PhaseColour::Blue;
    return colour;
}

bool chainsNext(int row, int project, int status, int nextProject, ColourRule rule)
{
    if (row < 1 || project != nextProject)
        return false;
    return rule == ColourRule::Board || status != PhaseStatus::Terminada;
}

QColor background(PhaseColour colour)
{
    switch (colour) {
    case PhaseColour::Lime:
        return QColor(0, 255, 0);
    case PhaseColour::Yellow:
        return QColor(255, 255, 0);
    case PhaseColour::Red:
        return QColor(255, 0, 0);
    case PhaseColour::Purple:
        return QColor(128, 0, 128);
    case PhaseColour::Blue:
        return QColor(0, 0, 255);
    }
    return {};
}

QColor foreground(PhaseColour colour)
{
    // White text on blue only; black on every other colour.
    return colour == PhaseColour::Blue ? QColor(Qt::white) : QColor(Qt::black);
}

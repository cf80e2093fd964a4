#pragma once

// Status codes of projects (codigo_status_projecto) and of their phases
// (codigo_status_fase). The texts users see come from the company's status
// tables; the codes themselves are fixed.
namespace ProjectStatus {
constexpr int Nuevo = 0;
constexpr int Planificado = 1;
constexpr int Autorizado = 2;
constexpr int Detenido = 3;
constexpr int Cancelado = 4;
constexpr int Anulado = 5;
constexpr int Cerrado = 6;
} // namespace ProjectStatus

namespace PhaseStatus {
constexpr int Planificada = 1;
constexpr int Iniciada = 2;
constexpr int Detenida = 3;
constexpr int Terminada = 4;
// A row of the status table that nothing sets; the phase board never lists it.
constexpr int Excluida = 5;
} // namespace PhaseStatus

// A project is open until it is cancelled, annulled or closed: finishing its
// last phase closes it only then.
bool projectIsOpen(int status);

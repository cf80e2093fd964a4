/*
 * Statuses coded below Cancelado (new, planned, authorized, stopped) count as open.
 */
#include "project_status.h"

bool projectIsOpen(int status)
{
    return status < ProjectStatus::Cancelado;
}

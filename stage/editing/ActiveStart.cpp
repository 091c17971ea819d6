/*
 * Moves an Active track's first key to a frame and drops the duplicate key left there.
 */
#include "stage/editing/ActiveStart.h"

void StartActiveAt(CDataTrack& active, int frame)
{
    if (active.empty())
        return;
    active.front()->m_frame = frame;
    if (active.size() > 1 && active[1]->m_frame == frame)
        active.erase(active.begin() + 1);
}

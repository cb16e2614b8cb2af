#include "engine/physics/detail/Solver.h"

namespace Engine {

Solver::Solver() {
    m_tmpSolverBodyPool.reserve(kBodies);
    m_tmpSolverContactConstraintPool.reserve(kContacts);
    m_tmpSolverContactFrictionConstraintPool.reserve(2 * kContacts);  // up to two friction directions each
    m_orderTmpConstraintPool.reserve(kContacts);
    m_orderFrictionConstraintPool.reserve(2 * kContacts);
}

}  // namespace Engine

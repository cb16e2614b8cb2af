# Bullet as the target dd_bullet: the three libraries the game links (Dynamics, Collision,
# LinearMath) and their headers. BULLET_ROOT picks a build of its own first (scripts/arm64 builds
# only these three). CMake's FindBullet is not used: it also demands BulletSoftBody, which the game
# does not link and such a build does not have.
find_path(BULLET_INCLUDE_DIR btBulletCollisionCommon.h HINTS ${BULLET_ROOT}/include PATH_SUFFIXES bullet REQUIRED)
find_library(BULLET_DYNAMICS_LIBRARY BulletDynamics HINTS ${BULLET_ROOT}/lib REQUIRED)
find_library(BULLET_COLLISION_LIBRARY BulletCollision HINTS ${BULLET_ROOT}/lib REQUIRED)
find_library(BULLET_MATH_LIBRARY LinearMath HINTS ${BULLET_ROOT}/lib REQUIRED)

add_library(dd_bullet INTERFACE)
target_include_directories(dd_bullet SYSTEM INTERFACE ${BULLET_INCLUDE_DIR})
target_link_libraries(dd_bullet INTERFACE ${BULLET_DYNAMICS_LIBRARY} ${BULLET_COLLISION_LIBRARY} ${BULLET_MATH_LIBRARY})

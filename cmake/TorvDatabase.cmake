# The delivered database is built from db/schema.sql and db/reference/*.sql by the embedded
# engine. The model lives in the build tree; the program folder receives a copy only when it
# has none, so rebuilding never replaces a database that holds a user's data.
find_program(TORV_ISQL NAMES isql-fb isql REQUIRED)
set(TORV_DELIVERED_DB ${CMAKE_BINARY_DIR}/db/TORV.FDB)
file(GLOB TORV_REFERENCE_SQL CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/db/reference/*.sql)
list(SORT TORV_REFERENCE_SQL)

add_custom_command(
  OUTPUT ${TORV_DELIVERED_DB}
  COMMAND ${CMAKE_SOURCE_DIR}/scripts/criar-banco.sh ${TORV_ISQL} ${TORV_DELIVERED_DB}
          ${CMAKE_SOURCE_DIR}/db/schema.sql ${TORV_REFERENCE_SQL}
  DEPENDS ${CMAKE_SOURCE_DIR}/scripts/criar-banco.sh ${CMAKE_SOURCE_DIR}/db/schema.sql
          ${TORV_REFERENCE_SQL}
  COMMENT "Criando a base de dados entregue (TORV.FDB)"
  VERBATIM)

add_custom_target(torv_database ALL DEPENDS ${TORV_DELIVERED_DB})

add_custom_target(torv_program_folder ALL
  COMMAND ${CMAKE_COMMAND} -DMODEL=${TORV_DELIVERED_DB} -DDEST=${TORV_PROGRAM_DIR}/BD/TORV.FDB
          -DINI_SRC=${CMAKE_SOURCE_DIR}/db/TORC.ini -DINI_DEST=${TORV_PROGRAM_DIR}/TORC.ini
          -P ${CMAKE_SOURCE_DIR}/cmake/CopyIfMissing.cmake
  DEPENDS torv_database
  VERBATIM)

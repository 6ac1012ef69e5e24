# Database tests run on a throwaway PostgreSQL cluster in <build>/test-pg that the
# CTest fixture pg_cluster starts before the first of them and removes after the last
# (scripts/test-cluster.sh). Each test clones a fresh database from one of its
# templates through TestDatabase (tests/support/test_database.h).
#
#   expedicao_db_test(<target> [LABELS <label>...])
#
# registers the GoogleTest executable as one test with the fixture, the label "db"
# (plus any LABELS given), the offscreen platform for widgets and the environment
# TestDatabase reads:
#   EXPEDICAO_TEST_PGHOST  the cluster's Unix socket directory
#   EXPEDICAO_TEST_PGPORT  its port
# and a temporary directory of its own (TMPDIR): the station writes its label files
# there under the workstation's name, which every test shares, so tests running in
# parallel would otherwise send each other's labels.

set(EXPEDICAO_TEST_PG_DIR ${CMAKE_BINARY_DIR}/test-pg)
set(EXPEDICAO_TEST_PG_PORT 5432)

add_test(NAME pg_cluster_start
         COMMAND ${CMAKE_SOURCE_DIR}/scripts/test-cluster.sh start ${EXPEDICAO_TEST_PG_DIR}
                 ${EXPEDICAO_TEST_PG_PORT})
set_tests_properties(pg_cluster_start PROPERTIES FIXTURES_SETUP pg_cluster LABELS db TIMEOUT 300)
add_test(NAME pg_cluster_stop
         COMMAND ${CMAKE_SOURCE_DIR}/scripts/test-cluster.sh stop ${EXPEDICAO_TEST_PG_DIR})
set_tests_properties(pg_cluster_stop PROPERTIES FIXTURES_CLEANUP pg_cluster LABELS db TIMEOUT 120)

function(expedicao_db_test target)
  cmake_parse_arguments(PARSE_ARGV 1 ARG "" "" "LABELS")
  # One CTest test per executable: it fails on any failed case, and on a fixture that
  # failed in SetUpTestSuite, which GoogleTest reports as skipped cases.
  add_test(NAME ${target} COMMAND ${target} --gtest_brief=1)
  set(temporario ${CMAKE_BINARY_DIR}/test-tmp/${target})
  file(MAKE_DIRECTORY ${temporario})
  set_tests_properties(${target} PROPERTIES
    FIXTURES_REQUIRED pg_cluster
    LABELS "db;${ARG_LABELS}"
    TIMEOUT 300
    ENVIRONMENT "EXPEDICAO_TEST_PGHOST=${EXPEDICAO_TEST_PG_DIR}/socket;EXPEDICAO_TEST_PGPORT=${EXPEDICAO_TEST_PG_PORT};QT_QPA_PLATFORM=offscreen;TMPDIR=${temporario}")
endfunction()

# Tests of the in-level screens.
target_sources(game_level_tests PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/ScreenTestKit.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ResultPanelTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LevelListTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/InLevelBarsTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/HeartsAndCoinsTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PanelFlowTest.cpp)

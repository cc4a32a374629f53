# The in-level screens: result, level list, in-level bars, hearts and coins, and the
# level's side of the panel manager.
target_sources(game_level PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/CurrencyInfor.cpp
  ${CMAKE_CURRENT_LIST_DIR}/NormalLifeShower.cpp
  ${CMAKE_CURRENT_LIST_DIR}/IngamePanel.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ProcessLevelsPopup.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ResultPanel.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LevelPanelFlow.cpp)

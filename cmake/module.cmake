# libravelo.so: the module's folders, behind these exports and no others.
set(exports
  BatchInitial BatchRelease GetBatchInterface
  InitSetDlg UnInitSetDlg GetSetCount GetSetData GetSetName SetSelect GetSelect
  EditIniSet SetSetFocus FlashSetDlg
  InitDestDlg UnInitDestDlg EditNamingMode GetDestPath GetNamingString GetNamingMode IsAutoView
  IsSendEMail IsSaveResultToDMS IsSendResultToSheafline IsDeleteSourceFiles SetDestFocus FlashDestDlg
  PopupOverlayDlg PopupSupportDlg PopupCoverSheetDlg PopupCombineDlg
)

file(CONFIGURE OUTPUT exports.map CONTENT "{ global: ${exports}; local: *; };\n")
list(TRANSFORM exports PREPEND LINKER:--require-defined=)

add_library(ravelo_module SHARED engine/binding.cpp)
set_target_properties(ravelo_module PROPERTIES
  OUTPUT_NAME ravelo LINK_DEPENDS ${PROJECT_BINARY_DIR}/exports.map)
target_link_libraries(ravelo_module PUBLIC ravelo_platform PRIVATE ravelo_ui ravelo_engine)
target_link_options(ravelo_module PRIVATE
  ${exports} LINKER:--version-script=${PROJECT_BINARY_DIR}/exports.map)
ravelo_ship(ravelo_module lib)

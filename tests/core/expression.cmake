list(APPEND CORE_TEST_SOURCES
  test_tokeniser.cpp
  test_text_utils.cpp
  test_dictionary.cpp
)
list(APPEND CORE_TEST_SOURCES
  test_expr_translate.cpp
  test_postfix_eval.cpp
  test_builtin_functions.cpp
  test_procedure.cpp
  test_user_functions.cpp
  test_fixed_functions.cpp
  test_line_evaluation.cpp
  test_decimal_values.cpp
  test_help_formulas.cpp
)
list(APPEND CORE_TEST_SOURCES
  test_expression_rules.cpp
)

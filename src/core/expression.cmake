# The dictionary, the tokeniser and the expression and procedure language.
list(APPEND CORE_SOURCES
  text_utils.cpp
  tokeniser.cpp
  builtin_names.cpp
  dictionary.cpp
  expr_translate.cpp
  postfix_eval.cpp
  builtin_functions.cpp
  procedure_translate.cpp
  procedure_cache.cpp
  procedure_interp.cpp
  user_functions.cpp
  fixed_functions.cpp
)

#pragma once

// The shared database routines every screen uses.
#include "config_lookup.h"
#include "in_list.h"
#include "label_reading_log.h"
#include "protheus_integration.h"
#include "record_state.h"
#include "session_routines.h"
#include "sql_identifier.h"
#include "terminal_name.h"
#include "text_utils.h"
#include "weighing_validation.h"

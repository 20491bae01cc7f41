// The standard controls, all of them: include the one header of a control where only
// that control is needed.
#pragma once

#include "platform/ui/controls/ControlMessages.h"
#include "platform/ui/controls/ButtonControl.h"
#include "platform/ui/controls/StaticControl.h"
#include "platform/ui/controls/EditControl.h"
#include "platform/ui/controls/ListBoxControl.h"
#include "platform/ui/controls/ComboBoxControl.h"
#include "platform/ui/controls/ScrollBarControl.h"
#include "platform/ui/controls/UpDownControl.h"
#include "platform/ui/controls/ProgressControl.h"
#include "platform/ui/controls/HeaderControl.h"
#include "platform/ui/controls/ImageList.h"
#include "platform/ui/controls/TreeViewControl.h"
#include "platform/ui/controls/ToolTipControl.h"
#include "platform/ui/controls/ListViewControl.h"

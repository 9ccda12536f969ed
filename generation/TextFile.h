#pragma once
// placeholder, written with the rule filter

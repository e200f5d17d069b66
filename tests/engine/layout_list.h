/*
 * Sizes and offsets that the C and the C++ view of the engine headers must agree
 * on. The C translation unit and the test each expand this list; a difference
 * means that one language lays out an engine record differently (an enum of
 * another width, a typedef that is not the same type, a missing member).
 */
#define ENGINE_LAYOUT_LIST(SIZE, OFFSET)               \
	SIZE(ref_interface_t)                              \
	SIZE(ref_api_t)                                    \
	SIZE(ref_globals_t)                                \
	SIZE(fs_api_t)                                     \
	SIZE(cvar_t)                                       \
	SIZE(convar_t)                                     \
	SIZE(rgbdata_t)                                    \
	SIZE(pixformat_desc_t)                             \
	SIZE(colorVec)                                     \
	SIZE(engine_studio_api_t)                          \
	SIZE(r_studio_interface_t)                         \
	SIZE(alight_t)                                     \
	SIZE(player_info_t)                                \
	SIZE(studiohdr_t)                                  \
	SIZE(mstudioseqdesc_t)                             \
	SIZE(mstudioanimvalue_t)                           \
	OFFSET(mstudioseqdesc_t, seqgroup)                 \
	SIZE(cl_enginefunc_t)                              \
	SIZE(cldll_func_t)                                 \
	SIZE(triangleapi_t)                                \
	SIZE(efx_api_t)                                    \
	SIZE(event_api_t)                                  \
	SIZE(demo_api_t)                                   \
	SIZE(render_api_t)                                 \
	SIZE(mobile_engfuncs_t)                            \
	SIZE(wrect_t)                                      \
	SIZE(decallist_t)                                  \
	SIZE(render_interface_t)                           \
	SIZE(SCREENINFO)                                   \
	SIZE(client_sprite_t)                              \
	SIZE(client_textmessage_t)                         \
	SIZE(hud_player_info_t)                            \
	SIZE(client_data_t)                                \
	SIZE(usercmd_t)                                    \
	SIZE(kbutton_t)                                    \
	SIZE(ui_enginefuncs_s)                             \
	SIZE(ui_extendedfuncs_s)                           \
	SIZE(net_api_s)                                    \
	SIZE(ui_globalvars_s)                              \
	SIZE(ui_gameinfo2_s)                               \
	SIZE(ui_kbutton_s)                                 \
	SIZE(netadr_s)                                     \
	SIZE(wrect_s)                                      \
	SIZE(entity_state_s)                               \
	SIZE(clientdata_t)                                 \
	SIZE(weapon_data_t)                                \
	SIZE(local_state_t)                                \
	SIZE(entvars_t)                                    \
	SIZE(edict_t)                                      \
	SIZE(globalvars_t)                                 \
	SIZE(KeyValueData)                                 \
	SIZE(TraceResult)                                  \
	SIZE(enginefuncs_t)                                \
	OFFSET(clientdata_t, vuser4)                       \
	OFFSET(weapon_data_t, fuser4)                      \
	OFFSET(local_state_t, weapondata)                  \
	OFFSET(entvars_t, pContainingEntity)               \
	OFFSET(globalvars_t, pStringBase)                  \
	OFFSET(TraceResult, pHit)                          \
	OFFSET(enginefuncs_t, pfnDropToFloor)              \
	OFFSET(enginefuncs_t, pfnVoice_SetClientListening) \
	OFFSET(enginefuncs_t, pfnTraceLine)                \
	SIZE(cl_entity_s)                                  \
	SIZE(ref_viewpass_s)                               \
	SIZE(ref_params_s)                                 \
	OFFSET(ref_params_s, viewport)                     \
	OFFSET(ref_params_s, movevars)                     \
	SIZE(MenuFunctions)                                \
	SIZE(MenuExtendedFunctions)                        \
	SIZE(playermove_t)                                 \
	SIZE(physent_t)                                    \
	SIZE(pmtrace_t)                                    \
	SIZE(movevars_t)                                   \
	SIZE(msprite_t)                                    \
	SIZE(mspriteframedesc_t)                           \
	SIZE(mspritegroup_t)                               \
	OFFSET(ref_globals_t, window_mode)                 \
	OFFSET(ref_globals_t, wideScreen)                  \
	OFFSET(ref_globals_t, draw_surfaces)               \
	OFFSET(ref_globals_t, desktopBitsPixel)            \
	OFFSET(ref_globals_t, scale_y)                     \
	OFFSET(rgbdata_t, type)                            \
	OFFSET(rgbdata_t, encode)                          \
	OFFSET(rgbdata_t, palette)                         \
	OFFSET(rgbdata_t, fogParams)                       \
	OFFSET(rgbdata_t, size)                            \
	OFFSET(pixformat_desc_t, rawformat)                \
	OFFSET(convar_t, desc)                             \
	OFFSET(decallist_t, impactPlaneNormal)             \
	OFFSET(decallist_t, studio_state)                  \
	OFFSET(convar_t, def_string)                       \
	OFFSET(ref_interface_t, R_LightPoint)              \
	OFFSET(ref_interface_t, R_StudioEstimateFrame)     \
	OFFSET(ref_api_t, R_Init_Video)                    \
	OFFSET(ref_api_t, fsapi)                           \
	OFFSET(cl_enginefunc_t, pTriAPI)                   \
	OFFSET(event_api_t, EV_PlaySound)                  \
	OFFSET(mobile_engfuncs_t, pfnVibrate)              \
	OFFSET(render_api_t, LightVec)                     \
	OFFSET(hud_player_info_t, m_nVessaID)              \
	OFFSET(usercmd_t, buttons)                         \
	OFFSET(usercmd_t, impact_position)                 \
	OFFSET(ui_enginefuncs_s, Con_Printf)               \
	OFFSET(ui_enginefuncs_s, COM_RemoveFile)           \
	OFFSET(ui_extendedfuncs_s, pNetAPI)                \
	OFFSET(ui_gameinfo2_s, size)                       \
	OFFSET(ui_gameinfo2_s, gamemode)                   \
	OFFSET(netadr_s, port)                             \
	OFFSET(entity_state_s, rendercolor)                \
	OFFSET(cl_entity_s, curstate)                      \
	OFFSET(cl_entity_s, model)                         \
	OFFSET(cl_entity_s, cvFloorColor)                  \
	OFFSET(playermove_t, chtexturetype)                \
	OFFSET(playermove_t, cmd)                          \
	OFFSET(playermove_t, PM_PlayerTrace)               \
	OFFSET(playermove_t, runfuncs)                     \
	OFFSET(playermove_t, PM_TraceLineEx)               \
	OFFSET(physent_t, skin)                            \
	OFFSET(pmtrace_t, deltavelocity)                   \
	OFFSET(movevars_t, skyName)                        \
	OFFSET(MenuExtendedFunctions, connection_progress_parse_server_info)
